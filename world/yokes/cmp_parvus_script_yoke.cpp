/*
 * Implements a component that loads and saves its script name and checks that the components a
 * script yoke needs are present. On the first call to generate_commands it builds a
 * ParvusScriptYoke for its object, then passes each frame's input to it.
 */
#include "world/yokes/cmp_parvus_script_yoke.h"

#include "engine/util/exception.h"
#include "world/objects/interfaces/icmp_movement.h"
#include "world/objects/interfaces/icmp_orientation.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/interfaces/icmp_render.h"
#include "world/objects/object_manager.h"

#include <utility>

namespace korv {

CmpParvusScriptYoke::CmpParvusScriptYoke(std::string scriptName) : m_scriptName(std::move(scriptName)) {}

std::shared_ptr<IObjectComponent> CmpParvusScriptYoke::load(const Properties& properties) {
  return std::make_shared<CmpParvusScriptYoke>(properties.get_actual<std::string>("Script"));
}

Properties CmpParvusScriptYoke::save() const {
  Properties properties;
  properties.set("Script", m_scriptName);
  return properties;
}

void CmpParvusScriptYoke::check_dependencies() {
  check_dependency<ICmpModelRender>();
  check_dependency<ICmpMovement>();
  check_dependency<ICmpOrientation>();
  check_dependency<ICmpSimulation>();
}

std::vector<std::shared_ptr<ObjectCommand>>
CmpParvusScriptYoke::generate_commands(const InputState& input, const OnionPolygons& onionPolygons,
                                       const std::shared_ptr<OnionTree>& tree,
                                       const std::shared_ptr<NavManager>& navManager) {
  // Built once, on the first frame: the object manager supplies the script engine, so a missing
  // manager throws an Exception naming the script.
  if (!m_yoke) {
    ObjectManager* manager = object_manager();
    if (manager == nullptr) throw Exception("The script yoke of " + m_scriptName + " has no object manager");
    m_yoke = ParvusScriptYoke::create(object_id(), manager, m_scriptName, manager->script_engine());
  }
  // Each frame goes straight to the built yoke, and its commands are returned unchanged.
  return m_yoke->generate_commands(input, onionPolygons, tree, navManager);
}

} // namespace korv
