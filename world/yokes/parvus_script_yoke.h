// The yoke of computer-controlled objects: a script, called every frame, that steers its object by
// starting a subyoke (a walk to a position) and watching whether it is still busy.
#pragma once

#include "engine/util/object_id.h"
#include "engine/util/resource_directories.h"
#include "world/scripting/asx_engine.h"
#include "world/scripting/asx_module.h"
#include "world/scripting/asx_ref_type.h"
#include "world/yokes/iyoke.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace korv {

class ObjectManager;

// Drives one object with the functions init (once) and process (every frame) of a script file. Each
// yoke builds the script into a module of its own, so objects that share a script keep their own
// script globals. Scripts see the yoke as the handle type "ScriptYoke".
class ParvusScriptYoke : public IYoke, public ASXRefType<ParvusScriptYoke> {
public:
  // Registers the type "ScriptYoke" with its four methods; throws ASXException on failure.
  static void register_for_scripting(ASXEngine& engine);

  // Builds "<scriptName>.as" of the scripts directory. A script that does not build has the
  // engine's messages written to standard output and throws "Could not build script module " +
  // scriptName; a name that leaves the directory is refused.
  ParvusScriptYoke(ObjectID objectID, ObjectManager* objectManager, const std::string& scriptName,
                   std::shared_ptr<ASXEngine> scriptEngine,
                   const std::filesystem::path& scriptsDirectory = determine_scripts_directory());
  // Discards the yoke's module, so that the script lets go of any handles it kept.
  ~ParvusScriptYoke() override;
  ParvusScriptYoke(const ParvusScriptYoke&) = delete;
  ParvusScriptYoke& operator=(const ParvusScriptYoke&) = delete;

  // A yoke whose owner's pointer holds one reference of the count: when the owner lets go, the
  // module is discarded first, and a handle the script still holds (in garbage awaiting
  // collection) keeps the yoke alive until the engine lets go of it.
  static std::shared_ptr<ParvusScriptYoke>
  create(ObjectID objectID, ObjectManager* objectManager, const std::string& scriptName,
         std::shared_ptr<ASXEngine> scriptEngine,
         const std::filesystem::path& scriptsDirectory = determine_scripts_directory());

  // Runs init (the first time) and process, then gives the commands of the subyoke while it is
  // active. Each function is looked up at its first call and kept; all of them run in one execution
  // context. Missing functions and failed or aborted calls throw ASXException; a script exception
  // is printed and the frame goes on.
  std::vector<std::shared_ptr<ObjectCommand>> generate_commands(const InputState& input,
                                                                const OnionPolygons& onionPolygons,
                                                                const std::shared_ptr<OnionTree>& tree,
                                                                const std::shared_ptr<NavManager>& navManager) override;

  // The four script methods.
  void clear_subyoke();
  void goto_position(double x, double y, double z);
  bool subyoke_active();
  bool subyoke_exists();

  const std::shared_ptr<IYoke>& subyoke() const { return m_subyoke; }
  const std::string& script_name() const { return m_scriptName; }

private:
  // Discards the module and lets go of the engine; harmless when done already.
  void retire();

  ObjectID m_objectID;
  ObjectManager* m_objectManager;
  std::shared_ptr<ASXEngine> m_scriptEngine;
  std::shared_ptr<ASXModule> m_module;
  // The script's functions, once looked up; process runs in the context made for init.
  std::optional<ASXContext> m_init;
  std::optional<ASXContext> m_process;
  bool m_initialised = false;
  std::shared_ptr<IYoke> m_subyoke;
  std::string m_scriptName;
};

} // namespace korv
