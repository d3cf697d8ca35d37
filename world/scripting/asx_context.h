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

// Watches what runs in one execution context while the watch lives: aborts it once it has run for
// longer than TIME_BUDGET or its script functions nest deeper than MAX_CALL_DEPTH (the first
// function called counting as one). A script that never returns would otherwise stop the game for
// good. The engine refuses deeper calls too (ASXEngine).
class ASXCallWatch {
public:
  static constexpr std::chrono::milliseconds TIME_BUDGET{1000};
  static constexpr asUINT MAX_CALL_DEPTH = 1000;

  explicit ASXCallWatch(asIScriptContext* context);
  ~ASXCallWatch();
  // The engine keeps a pointer to the watch.
  ASXCallWatch(const ASXCallWatch&) = delete;
  ASXCallWatch& operator=(const ASXCallWatch&) = delete;

  // Why the watch aborted the context, e.g. "ran for more than 1000 ms"; empty when it did not.
  std::string overrun() const;

private:
  enum class Overrun { NONE, TIME, DEPTH };

  // The engine calls it at every statement and every pass of a loop that runs in the context.
  static void line_callback(asIScriptContext* context, ASXCallWatch* watch);

  asIScriptContext* m_context;
  std::chrono::steady_clock::time_point m_deadline;
  unsigned m_statements = 0;
  Overrun m_overrun = Overrun::NONE;
};

// One script function with the execution context that runs it; copies share the context, and so do
// the functions looked up to run in it (ASXModule::get_function with a context).
class ASXContext {
public:
  // The function, named by its declaration in messages, run in a context of its own.
  ASXContext(asIScriptContext* context, asIScriptFunction* function, std::string declaration);
  // The function run in the execution context of another call.
  ASXContext(const ASXContext& sharing, asIScriptFunction* function, std::string declaration);

  // Runs the function with the object as its one (handle) argument. A script exception is printed
  // and the call returns normally. Failing to prepare or run the call, and a call aborted by its
  // watch (ASXCallWatch), throw ASXException; the context is then ready for the next call.
  void execute(void* object);

  // Prints a script exception on standard output, with its position in the script.
  static void exception_callback(asIScriptContext* context, void* unused);

private:
  std::shared_ptr<asIScriptContext> m_context;
  // Held by reference, so that rebuilding its module cannot free it under a live context.
  std::shared_ptr<asIScriptFunction> m_function;
  std::string m_declaration;
};
