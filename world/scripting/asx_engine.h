// The scripting layer's script engine: builds modules from files and collects the build messages.
#pragma once

#include "world/scripting/asx_message.h"
#include "world/scripting/asx_module.h"

#include <angelscript.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Owns one script engine with the string type registered; held by shared pointer wherever more than
// one party needs it. The engine calls back into this object, so it neither copies nor moves.
class ASXEngine {
public:
  ASXEngine();
  ~ASXEngine();
  ASXEngine(const ASXEngine&) = delete;
  ASXEngine& operator=(const ASXEngine&) = delete;

  void clear_messages();

  // Builds the file as the module of that name, replacing a module of the same name, and initialises
  // its global variables under a call watch (ASXCallWatch). False when the file could not be added,
  // the build failed or a global could not be initialised; the reasons are in the collected messages.
  bool load_and_build_script(const std::string& path, const std::string& module_name);

  // The built module of that name; throws ASXException when there is none.
  std::shared_ptr<ASXModule> get_module(const std::string& name) const;

  // Writes every collected message in its line form, in arrival order; they stay collected.
  void output_messages(std::ostream& out) const;

  // Files one engine message; the engine calls it during builds.
  void message_callback(const asSMessageInfo* info);

  // The engine itself, for registering native types and methods.
  asIScriptEngine* handle() const { return m_engine; }

private:
  asIScriptEngine* m_engine;
  std::vector<ASXMessage> m_messages;
};
