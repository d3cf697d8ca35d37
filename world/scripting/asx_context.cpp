#include "world/scripting/asx_context.h"

#include "world/scripting/asx_exception.h"

#include <iostream>

void ASXContextReleaser::operator()(asIScriptContext* context) const {
  if (context != nullptr) context->Release();
}

namespace {

std::shared_ptr<asIScriptFunction> hold(asIScriptFunction* function) {
  function->AddRef();
  return std::shared_ptr<asIScriptFunction>(function, [](asIScriptFunction* f) { f->Release(); });
}

} // namespace

ASXContext::ASXContext(asIScriptContext* context, asIScriptFunction* function)
    : m_context(context, ASXContextReleaser()), m_function(hold(function)) {
  // A plain function, not a method of this object: copies come and go while the context lives.
  m_context->SetExceptionCallback(asFUNCTION(ASXContext::exception_callback), nullptr, asCALL_CDECL);
}

void ASXContext::execute(void* object) {
  if (m_context->Prepare(m_function.get()) < 0) throw ASXException("Error preparing script function context");
  if (m_context->SetArgObject(0, object) < 0) throw ASXException("Error preparing script function context");
  const int result = m_context->Execute();
  // A context stopped by a script exception keeps its stack, and with it a reference to the object,
  // for inspection; nothing here inspects it, and the object may go before the context does.
  m_context->Unprepare();
  if (result < 0) throw ASXException("Error executing script function");
}

void ASXContext::exception_callback(asIScriptContext* context, void*) {
  int column = 0;
  const int line = context->GetExceptionLineNumber(&column);
  std::cout << "A script exception occurred: " << context->GetExceptionString() << " at position (" << line << ","
            << column << ")" << std::endl;
}
