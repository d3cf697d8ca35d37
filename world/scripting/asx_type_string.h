// Script declarations built from native types: the script name of each type the layer passes, and
// the declaration text of variables and functions.
#pragma once

#include <string>

namespace korv {
class ParvusScriptYoke;
}

// The declaration of one type with an optional name, e.g. "int width" or "ScriptYoke @".
class ASXSimpleTypeString {
public:
  explicit ASXSimpleTypeString(const std::string& name) : m_name(name) {}
  virtual ~ASXSimpleTypeString() = default;

  // The script text of the type alone.
  virtual std::string type_string() const = 0;

  // Prefix, type, suffix and name, each non-empty part separated from the last by one blank.
  std::string declaration() const;

protected:
  std::string m_name;
  std::string m_prefix;
  std::string m_suffix;
};

// The script name of a native type; defined for every type that crosses into scripts.
template <typename T> struct ASXScriptName;

template <> struct ASXScriptName<bool> { static constexpr const char* value = "bool"; };

template <> struct ASXScriptName<int> { static constexpr const char* value = "int"; };

template <> struct ASXScriptName<std::string> { static constexpr const char* value = "string"; };

template <> struct ASXScriptName<double> { static constexpr const char* value = "double"; };

template <> struct ASXScriptName<void> { static constexpr const char* value = "void"; };

template <> struct ASXScriptName<korv::ParvusScriptYoke> { static constexpr const char* value = "ScriptYoke"; };

// The declaration of a T, e.g. ASXTypeString<int>("width") gives "int width".
template <typename T> class ASXTypeString : public ASXSimpleTypeString {
public:
  explicit ASXTypeString(const std::string& name = "") : ASXSimpleTypeString(name) {}
  std::string type_string() const override { return ASXScriptName<T>::value; }
};

// A pointer to a native reference type is a handle in scripts: the pointee's name with "@".
template <typename T> class ASXTypeString<T*> : public ASXTypeString<T> {
public:
  explicit ASXTypeString(const std::string& name = "") : ASXTypeString<T>(name) { this->m_suffix = "@"; }
};

template <typename Signature> struct ASXFunctionDeclaration;

template <typename R, typename... Args> struct ASXFunctionDeclaration<R(Args...)> {
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on some inlined chains of string sums.
  static std::string make(const std::string& name) {
    std::string declaration = ASXTypeString<R>().declaration();
    declaration += ' ';
    declaration += name;
    declaration += '(';
    [[maybe_unused]] bool first = true;
    ((declaration += first ? "" : ",", declaration += ASXTypeString<Args>().declaration(), first = false), ...);
    declaration += ')';
    return declaration;
  }
};

// The declaration of a script function or method of that signature, e.g.
// "void goto_position(double,double,double)".
template <typename Signature> std::string function_declaration(const std::string& name) {
  return ASXFunctionDeclaration<Signature>::make(name);
}
