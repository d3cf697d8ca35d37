// A prepared call of one script function.
#pragma once

#include <angelscript.h>

#include <chrono>
#include <memory>
#include <string>

// Releases an execution context when its last owner goes.
struct ASXContextReleaser {
  void operator()(asIScriptContext* context) const;
};

// One script function with the execution context that runs it; copies share the context, and so do
// the functions looked up to run in it (ASXModule::get_function with a context).
class ASXContext {
public:
  // A call still running after this long is aborted: a script that never returns would otherwise
  // stop the game for good.
  static constexpr std::chrono::milliseconds TIME_BUDGET{1000};
  // A call whose script functions nest deeper than this (the called function being the first) is
  // aborted; the engine refuses deeper calls too (ASXEngine).
  static constexpr asUINT MAX_CALL_DEPTH = 1000;

  // The function, named by its declaration in messages, run in a context of its own.
  ASXContext(asIScriptContext* context, asIScriptFunction* function, std::string declaration);
  // The function run in the execution context of another call.
  ASXContext(const ASXContext& sharing, asIScriptFunction* function, std::string declaration);

  // Runs the function with the object as its one (handle) argument. A script exception is printed
  // and the call returns normally. Failing to prepare or run the call, and a call aborted for
  // running past TIME_BUDGET or nesting past MAX_CALL_DEPTH, throw ASXException; the context is
  // then ready for the next call.
  void execute(void* object);

  // Prints a script exception on standard output, with its position in the script.
  static void exception_callback(asIScriptContext* context, void* unused);

private:
  std::shared_ptr<asIScriptContext> m_context;
  // Held by reference, so that rebuilding its module cannot free it under a live context.
  std::shared_ptr<asIScriptFunction> m_function;
  std::string m_declaration;
};
