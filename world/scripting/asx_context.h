// A prepared call of one script function.
#pragma once

#include <angelscript.h>

#include <memory>

// Releases an execution context when its last owner goes.
struct ASXContextReleaser {
  void operator()(asIScriptContext* context) const;
};

// One script function with the execution context that runs it; copies share the context.
class ASXContext {
public:
  ASXContext(asIScriptContext* context, asIScriptFunction* function);

  // Runs the function with the object as its one (handle) argument. A script exception is printed
  // and the call returns normally; failing to prepare or run the call throws ASXException.
  void execute(void* object);

  // Prints a script exception on standard output, with its position in the script.
  static void exception_callback(asIScriptContext* context, void* unused);

private:
  std::shared_ptr<asIScriptContext> m_context;
  // Held by reference, so that rebuilding its module cannot free it under a live context.
  std::shared_ptr<asIScriptFunction> m_function;
};
