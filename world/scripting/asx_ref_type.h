// Native classes that scripts see as reference types, and the registration of their methods.
#pragma once

#include "world/scripting/asx_engine.h"
#include "world/scripting/asx_exception.h"
#include "world/scripting/asx_type_string.h"

#include <angelscript.h>

#include <string>
#include <type_traits>

// Base of a native class T that scripts hold by handle. The count starts at 1 for the native owner,
// which never releases it, so script handles alone never delete the object.
template <typename T> class ASXRefType {
public:
  virtual ~ASXRefType() = default;

  void addref() { ++m_references; }

  // Deletes the object when the last reference goes.
  void release() {
    if (--m_references == 0) delete this;
  }

  // Registers T under that name as a reference type whose handles count references.
  static void register_type(ASXEngine& engine, const std::string& name) {
    asIScriptEngine* handle = engine.handle();
    if (handle->RegisterObjectType(name.c_str(), 0, asOBJ_REF) < 0)
      throw ASXException("Unable to register reference type " + name);
    // Scripts hold a pointer to the whole T; the wrappers take it as a T* so that the conversion to
    // this base is adjusted, whatever else T derives from.
    if (handle->RegisterObjectBehaviour(name.c_str(), asBEHAVE_ADDREF, "void f()", asFUNCTION(script_addref),
                                        asCALL_CDECL_OBJLAST) < 0)
      throw ASXException("Unable to register addref for reference type " + name);
    if (handle->RegisterObjectBehaviour(name.c_str(), asBEHAVE_RELEASE, "void f()", asFUNCTION(script_release),
                                        asCALL_CDECL_OBJLAST) < 0)
      throw ASXException("Unable to register release for reference type " + name);
  }

private:
  static void script_addref(T* object) { object->addref(); }
  static void script_release(T* object) { object->release(); }

  int m_references = 1;
};

// The class and script signature of a method pointer, const or not.
template <typename Method> struct ASXMethodTraits;

template <typename C, typename R, typename... Args> struct ASXMethodTraits<R (C::*)(Args...)> {
  using Class = C;
  using Signature = R(Args...);
  template <typename T> using Of = R (T::*)(Args...);
};

template <typename C, typename R, typename... Args> struct ASXMethodTraits<R (C::*)(Args...) const> {
  using Class = C;
  using Signature = R(Args...);
  template <typename T> using Of = R (T::*)(Args...) const;
};

// Registers a method of T (possibly inherited) for scripts under the type's script name. T is named
// explicitly: scripts call the method through a pointer to the whole T, so the method pointer must
// be one of T, which carries the adjustment to a base class that sits elsewhere in T.
template <typename T, typename Method>
void register_object_method(const std::string& method_name, ASXEngine& engine, Method method) {
  using Signature = typename ASXMethodTraits<Method>::Signature;
  static_assert(std::is_base_of_v<typename ASXMethodTraits<Method>::Class, T>,
                "the method must belong to the registered class");
  const auto own_method = static_cast<typename ASXMethodTraits<Method>::template Of<T>>(method);
  const std::string type = ASXTypeString<T>().declaration();
  const std::string declaration = function_declaration<Signature>(method_name);
  if (engine.handle()->RegisterObjectMethod(type.c_str(), declaration.c_str(),
                                            asSMethodPtr<sizeof(void(T::*)())>::Convert(own_method),
                                            asCALL_THISCALL) < 0)
    throw ASXException("Object method " + method_name + " could not be registered");
}
