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

// What one call may still spend, and why it was aborted, if it was.
struct CallWatch {
  enum class Overrun { NONE, TIME, DEPTH };
  std::chrono::steady_clock::time_point deadline;
  unsigned statements = 0;
  Overrun overrun = Overrun::NONE;
};

// Reading the clock costs several times what a statement does: it is read at every this many.
constexpr unsigned STATEMENTS_PER_CLOCK_READING = 64;

// The engine calls it at every statement and every pass of a loop of the running script.
void watch_call(asIScriptContext* context, CallWatch* watch) {
  if (context->GetCallstackSize() > ASXContext::MAX_CALL_DEPTH) {
    watch->overrun = CallWatch::Overrun::DEPTH;
    context->Abort();
  } else if (++watch->statements % STATEMENTS_PER_CLOCK_READING == 0 &&
             std::chrono::steady_clock::now() > watch->deadline) {
    watch->overrun = CallWatch::Overrun::TIME;
    context->Abort();
  }
}

} // namespace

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
  CallWatch watch{std::chrono::steady_clock::now() + TIME_BUDGET};
  m_context->SetLineCallback(asFUNCTION(watch_call), &watch, asCALL_CDECL);
  const int result = m_context->Execute();
  m_context->ClearLineCallback();
  // A finished call leaves the context prepared for the next call of the same function. A context
  // stopped by a script exception or an abort keeps its stack, and with it a reference to the
  // object, for inspection; nothing here inspects it, and the object may go before the context does.
  if (result != asEXECUTION_FINISHED) m_context->Unprepare();
  if (result < 0) throw ASXException("Error executing script function");
  if (watch.overrun == CallWatch::Overrun::NONE) return;
  const char* section = m_function->GetScriptSectionName();
  const std::string call = "The script function " + m_declaration + " of " + (section ? section : "a script");
  if (watch.overrun == CallWatch::Overrun::TIME)
    throw ASXException(call + " ran for more than " + std::to_string(TIME_BUDGET.count()) + " ms and was aborted");
  throw ASXException(call + " nested its calls deeper than " + std::to_string(MAX_CALL_DEPTH) + " and was aborted");
}

void ASXContext::exception_callback(asIScriptContext* context, void*) {
  int column = 0;
  const int line = context->GetExceptionLineNumber(&column);
  std::cout << "A script exception occurred: " << context->GetExceptionString() << " at position (" << line << ","
            << column << ")" << std::endl;
}
