#include "world/scripting/asx_context.h"

#include "world/scripting/asx_exception.h"

#include <iostream>
#include <utility>

void ASXContextReleaser::operator()(asIScriptContext* context) const {
  if (context != nullptr) context->Release();
}

namespace {

std::shared_ptr<asIScriptFunction> hold(asIScriptFunction* function) {
  function->AddRef();
  return std::shared_ptr<asIScriptFunction>(function, [](asIScriptFunction* f) { f->Release(); });
}

// Reading the clock costs several times what a statement does: it is read at every this many.
constexpr unsigned STATEMENTS_PER_CLOCK_READING = 64;

} // namespace

ASXCallWatch::ASXCallWatch(asIScriptContext* context)
    : m_context(context), m_deadline(std::chrono::steady_clock::now() + TIME_BUDGET) {
  m_context->SetLineCallback(asFUNCTION(ASXCallWatch::line_callback), this, asCALL_CDECL);
}

ASXCallWatch::~ASXCallWatch() { m_context->ClearLineCallback(); }

std::string ASXCallWatch::overrun() const {
  switch (m_overrun) {
  case Overrun::TIME:
    return "ran for more than " + std::to_string(TIME_BUDGET.count()) + " ms";
  case Overrun::DEPTH:
    return "nested its calls deeper than " + std::to_string(MAX_CALL_DEPTH);
  case Overrun::NONE:
    break;
  }
  return "";
}

void ASXCallWatch::line_callback(asIScriptContext* context, ASXCallWatch* watch) {
  if (context->GetCallstackSize() > MAX_CALL_DEPTH) {
    watch->m_overrun = Overrun::DEPTH;
    context->Abort();
  } else if (++watch->m_statements % STATEMENTS_PER_CLOCK_READING == 0 &&
             std::chrono::steady_clock::now() > watch->m_deadline) {
    watch->m_overrun = Overrun::TIME;
    context->Abort();
  }
}

ASXContext::ASXContext(asIScriptContext* context, asIScriptFunction* function, std::string declaration)
    : m_context(context, ASXContextReleaser()), m_function(hold(function)), m_declaration(std::move(declaration)) {
  // A plain function, not a method of this object: copies come and go while the context lives.
  m_context->SetExceptionCallback(asFUNCTION(ASXContext::exception_callback), nullptr, asCALL_CDECL);
}

ASXContext::ASXContext(const ASXContext& sharing, asIScriptFunction* function, std::string declaration)
    : m_context(sharing.m_context), m_function(hold(function)), m_declaration(std::move(declaration)) {}

void ASXContext::execute(void* object) {
  if (m_context->Prepare(m_function.get()) < 0) throw ASXException("Error preparing script function context");
  if (m_context->SetArgObject(0, object) < 0) throw ASXException("Error preparing script function context");
  const ASXCallWatch watch(m_context.get());
  const int result = m_context->Execute();
  // A finished call leaves the context prepared for the next call of the same function. A context
  // stopped by a script exception or an abort keeps its stack, and with it a reference to the
  // object, for inspection; nothing here inspects it, and the object may go before the context does.
  if (result != asEXECUTION_FINISHED) m_context->Unprepare();
  if (result < 0) throw ASXException("Error executing script function");
  const std::string overrun = watch.overrun();
  if (overrun.empty()) return;
  const char* section = m_function->GetScriptSectionName();
  throw ASXException("The script function " + m_declaration + " of " + (section ? section : "a script") + " " +
                     overrun + " and was aborted");
}

void ASXContext::exception_callback(asIScriptContext* context, void*) {
  int column = 0;
  const int line = context->GetExceptionLineNumber(&column);
  std::cout << "A script exception occurred: " << context->GetExceptionString() << " at position (" << line << ","
            << column << ")" << std::endl;
}
