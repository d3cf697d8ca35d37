/*
 * Looks up the functions and global variables of one engine-owned module by their declarations,
 * and creates execution contexts from the module's engine. Each failed lookup or creation throws
 * an ASXException.
 */
#include "world/scripting/asx_module.h"

asIScriptFunction* ASXModule::find_function(const std::string& declaration) const {
  asIScriptFunction* function = m_module->GetFunctionByDecl(declaration.c_str());
  if (function == nullptr) throw ASXException("Could not find function with declaration " + declaration);
  return function;
}

asIScriptContext* ASXModule::make_context() const {
  asIScriptContext* context = m_module->GetEngine()->CreateContext();
  if (context == nullptr) throw ASXException("Error preparing script function context");
  return context;
}

void* ASXModule::global_variable_address(const std::string& declaration) const {
  const int index = m_module->GetGlobalVarIndexByDecl(declaration.c_str());
  // A negative index means there is no such global, so the address is left null and both failures
  // produce one message.
  void* address = index < 0 ? nullptr : m_module->GetAddressOfGlobalVar(static_cast<asUINT>(index));
  if (address == nullptr) throw ASXException("Could not find global variable with declaration " + declaration);
  return address;
}
