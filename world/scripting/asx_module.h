// A compiled script module: its functions and global variables.
#pragma once

#include "world/scripting/asx_context.h"
#include "world/scripting/asx_exception.h"
#include "world/scripting/asx_type_string.h"

#include <angelscript.h>

#include <string>
#include <utility>

// A view of one module owned by its engine; dropping it leaves the module in the engine.
class ASXModule {
public:
  explicit ASXModule(asIScriptModule* module) : m_module(module) {}

  // The script function of that name and signature, with a fresh context to call it in; throws
  // ASXException naming the declaration when the module has no such function.
  template <typename Signature> ASXContext get_function(const std::string& name) const {
    std::string declaration = function_declaration<Signature>(name);
    asIScriptFunction* function = find_function(declaration);
    return ASXContext(make_context(), function, std::move(declaration));
  }

  // The same function, called in the execution context of another call: a caller that keeps its
  // functions makes one context serve them all. Fails as the other form does.
  template <typename Signature> ASXContext get_function(const std::string& name, const ASXContext& sharing) const {
    std::string declaration = function_declaration<Signature>(name);
    asIScriptFunction* function = find_function(declaration);
    return ASXContext(sharing, function, std::move(declaration));
  }

  // The address of a global variable of the declaration's type and name; throws when it is missing.
  void* global_variable_address(const std::string& declaration) const;

  asIScriptModule* handle() const { return m_module; }

private:
  // The function of that declaration; throws when the module has none.
  asIScriptFunction* find_function(const std::string& declaration) const;
  // A new execution context of the module's engine.
  asIScriptContext* make_context() const;

  asIScriptModule* m_module;
};

// The module's global variable of type T (int, bool or std::string) and that name, e.g.
// "int width"; valid while the module lives. A missing or differently typed global throws
// ASXException naming the declaration.
template <typename T> T* get_global_variable(const ASXModule& module, const std::string& name) {
  return static_cast<T*>(module.global_variable_address(ASXTypeString<T>(name).declaration()));
}
