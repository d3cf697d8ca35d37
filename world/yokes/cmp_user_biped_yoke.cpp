/*
 * Wraps a UserBipedYoke as an object component. The loader takes no properties. The first call to
 * generate_commands builds the yoke from the object's id and manager; every call then forwards
 * that frame's input and level data to it unchanged.
 */
#include "world/yokes/cmp_user_biped_yoke.h"

#include "world/objects/interfaces/icmp_movement.h"
#include "world/objects/interfaces/icmp_orientation.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/yokes/user_biped_yoke.h"

namespace korv {

std::shared_ptr<IObjectComponent> CmpUserBipedYoke::load(const Properties&) {
  return std::make_shared<CmpUserBipedYoke>();
}

void CmpUserBipedYoke::check_dependencies() {
  check_dependency<ICmpMovement>();
  check_dependency<ICmpOrientation>();
  check_dependency<ICmpSimulation>();
}

std::vector<std::shared_ptr<ObjectCommand>>
CmpUserBipedYoke::generate_commands(const InputState& input, const OnionPolygons& onionPolygons,
                                    const std::shared_ptr<OnionTree>& tree,
                                    const std::shared_ptr<NavManager>& navManager) {
  // Made here rather than in the static load, which has no object to take the id and manager from.
  // Later calls reuse this yoke, so its state carries from frame to frame.
  if (!m_yoke) m_yoke = std::make_shared<UserBipedYoke>(object_id(), object_manager());
  return m_yoke->generate_commands(input, onionPolygons, tree, navManager);
}

} // namespace korv
