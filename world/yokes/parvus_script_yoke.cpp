/*
 * Runs an object's script as its yoke. The constructor builds the script file into a module under
 * a unique name. generate_commands calls init once and process every frame, then forwards to any
 * subyoke that process started through goto_position. retire tears things down in order: contexts,
 * module, subyoke, engine. It runs from both the destructor and the deleter of create, so it must
 * stay harmless to call twice.
 */
#include "world/yokes/parvus_script_yoke.h"

#include "engine/math/vector3.h"
#include "engine/util/exception.h"
#include "world/yokes/parvus_goto_position_yoke.h"

#include <atomic>
#include <iostream>

namespace korv {
namespace {

// A module name no other yoke uses: building a module replaces the engine's module of that name,
// which would pull the module from under the yoke that built it.
std::string unique_module_name(const std::string& scriptName) {
  // The counter is static and never resets, and it is atomic so yokes built on different threads
  // still get distinct names. For example, "guard#1" and then "guard#2".
  static std::atomic<unsigned long> count{0};
  return scriptName + "#" + std::to_string(++count);
}

} // namespace

void ParvusScriptYoke::register_for_scripting(ASXEngine& engine) {
  ASXRefType<ParvusScriptYoke>::register_type(engine, "ScriptYoke");
  register_object_method<ParvusScriptYoke>("clear_subyoke", engine, &ParvusScriptYoke::clear_subyoke);
  register_object_method<ParvusScriptYoke>("goto_position", engine, &ParvusScriptYoke::goto_position);
  register_object_method<ParvusScriptYoke>("subyoke_active", engine, &ParvusScriptYoke::subyoke_active);
  register_object_method<ParvusScriptYoke>("subyoke_exists", engine, &ParvusScriptYoke::subyoke_exists);
}

ParvusScriptYoke::ParvusScriptYoke(ObjectID objectID, ObjectManager* objectManager, const std::string& scriptName,
                                   std::shared_ptr<ASXEngine> scriptEngine,
                                   const std::filesystem::path& scriptsDirectory)
    : m_objectID(objectID), m_objectManager(objectManager), m_scriptEngine(std::move(scriptEngine)),
      m_scriptName(scriptName) {
  // Fails before anything is done with the engine.
  if (!m_scriptEngine) throw Exception("No script engine to build script module " + scriptName);
  const std::string file = join_resource_name(scriptsDirectory, scriptName + ".as").string();
  const std::string moduleName = unique_module_name(scriptName);
  // Clearing first means a failed build prints only this build's messages.
  m_scriptEngine->clear_messages();
  if (!m_scriptEngine->load_and_build_script(file, moduleName)) {
    // Discards the half-built module so the failed build leaves nothing under that name in the
    // engine.
    m_scriptEngine->handle()->DiscardModule(moduleName.c_str());
    m_scriptEngine->output_messages(std::cout);
    throw Exception("Could not build script module " + scriptName);
  }
  m_module = m_scriptEngine->get_module(moduleName);
}

ParvusScriptYoke::~ParvusScriptYoke() { retire(); }

std::shared_ptr<ParvusScriptYoke> ParvusScriptYoke::create(ObjectID objectID, ObjectManager* objectManager,
                                                           const std::string& scriptName,
                                                           std::shared_ptr<ASXEngine> scriptEngine,
                                                           const std::filesystem::path& scriptsDirectory) {
  // The deleter does not delete the yoke. It retires it and calls release, leaving the yoke's
  // lifetime to the ASXRefType reference count.
  return std::shared_ptr<ParvusScriptYoke>(
      new ParvusScriptYoke(objectID, objectManager, scriptName, std::move(scriptEngine), scriptsDirectory),
      [](ParvusScriptYoke* yoke) {
        // Retiring first discards the module while the yoke is still whole.
        yoke->retire();
        yoke->release();
      });
}

void ParvusScriptYoke::retire() {
  // The contexts, which run the module's functions, are dropped before the module is discarded.
  m_init.reset();
  m_process.reset();
  if (m_module) {
    // Discarding resets the script globals at once, releasing the handles they hold while this
    // yoke is still whole.
    m_module->handle()->Discard();
    m_module.reset();
  }
  m_subyoke.reset();
  m_scriptEngine.reset();
}

std::vector<std::shared_ptr<ObjectCommand>>
ParvusScriptYoke::generate_commands(const InputState& input, const OnionPolygons& onionPolygons,
                                    const std::shared_ptr<OnionTree>& tree,
                                    const std::shared_ptr<NavManager>& navManager) {
  using EntryPoint = void(ParvusScriptYoke*);
  // A retired yoke, or one without a module, gives no commands.
  if (!m_module) return {};
  if (!m_initialised) {
    if (!m_init) m_init = m_module->get_function<EntryPoint>("init");
    // m_initialised is set only after init returns, so an init that throws is run again on the
    // next frame, reusing the context kept in m_init.
    m_init->execute(this);
    m_initialised = true;
  }
  // Looked up after init has run: a script without process fails once init has had its effects.
  if (!m_process) m_process = m_module->get_function<EntryPoint>("process", *m_init);
  m_process->execute(this);
  // Only a subyoke in state 0 gives commands. An arrived or failed subyoke stays until
  // clear_subyoke or goto_position replaces it.
  if (subyoke_active()) return m_subyoke->generate_commands(input, onionPolygons, tree, navManager);
  return {};
}

void ParvusScriptYoke::clear_subyoke() { m_subyoke.reset(); }

void ParvusScriptYoke::goto_position(double x, double y, double z) {
  // Replaces any running subyoke; the new one plans its route on its first frame.
  m_subyoke = std::make_shared<ParvusGotoPositionYoke>(m_objectID, m_objectManager, Vector3d(x, y, z));
}

// 0 is the active state of every yoke whose state starts at 0, including
// ParvusGotoPositionYoke::STATE_ACTIVE.
bool ParvusScriptYoke::subyoke_active() { return m_subyoke && m_subyoke->state() == 0; }

bool ParvusScriptYoke::subyoke_exists() { return static_cast<bool>(m_subyoke); }

} // namespace korv
