/*
 * Executes the biped commands against the components of their object. Each execute looks up the
 * components it needs by object id in the object manager when it runs, so a command holds only the
 * id and its parameters. Walking and running share one execute and differ only in the speed and
 * animation flag their subclasses give. Turning and posture changes act on the orientation axes
 * and the simulation in steps whose order matters.
 */
#include "world/yokes/object_commands.h"

#include "engine/bounds/bounds_manager.h"
#include "engine/nav/nav_manager.h"
#include "engine/trees/find_leaf_index.h"
#include "engine/trees/onion_tree.h"
#include "world/objects/interfaces/icmp_activatable.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/interfaces/icmp_movement.h"
#include "world/objects/interfaces/icmp_orientation.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/interfaces/icmp_projectile.h"
#include "world/objects/object_lookup.h"
#include "world/objects/object_manager.h"

#include <string>

namespace korv {

// A command is only given to objects that have the components it works on, so a missing one is
// reported rather than skipped.

void CmdBipedMove::execute(ObjectManager& objectManager, const OnionPolygons& onionPolygons,
                           const std::shared_ptr<OnionTree>& tree, const std::shared_ptr<NavManager>& navManager,
                           int milliseconds) {
  // Movement is required, but the animation chooser below is optional: a biped without one still
  // moves.
  const auto movement = required_component<ICmpMovement>(objectManager, object_id());
  // Speed is virtual, so the walk or run speed is read from the component at execution time.
  movement->move(m_direction, speed(*movement), milliseconds, onionPolygons, tree, navManager);
  if (const auto chooser = objectManager.get_component<ICmpBipedAnimChooser>(object_id())) set_anim_flag(*chooser);
}

double CmdBipedWalk::speed(const ICmpMovement& movement) const { return movement.walk_speed(); }

void CmdBipedWalk::set_anim_flag(ICmpBipedAnimChooser& animChooser) const { animChooser.set_walk_flag(); }

double CmdBipedRun::speed(const ICmpMovement& movement) const { return movement.run_speed(); }

void CmdBipedRun::set_anim_flag(ICmpBipedAnimChooser& animChooser) const { animChooser.set_run_flag(); }

void CmdBipedTurn::execute(ObjectManager& objectManager, const OnionPolygons&, const std::shared_ptr<OnionTree>&,
                           const std::shared_ptr<NavManager>&, int milliseconds) {
  const auto axes = required_component<ICmpOrientation>(objectManager, object_id())->nuv_axes();
  // At 16 milliseconds this is 15 * 16 / 1000 = 0.24 degrees per pixel, so a dx of 10 turns 2.4
  // degrees. Tying the angle to elapsed time keeps the turn rate the same at any frame rate.
  const double degreesPerPixel = 15.0 * milliseconds / 1000;
  // The minus sign makes a positive dx rotate clockwise about +z seen from above.
  axes->rotate(Vector3d(0, 0, 1), -m_dx * degreesPerPixel);
  // The side axis as it is after the turn about the vertical.
  const Vector3d side = axes->u();
  // The pitch uses the side axis read after the yaw. The axis from before the yaw would tilt the
  // view about a stale direction.
  axes->rotate(side, m_dy * degreesPerPixel);
}

void CmdBipedSetLook::execute(ObjectManager& objectManager, const OnionPolygons&, const std::shared_ptr<OnionTree>&,
                              const std::shared_ptr<NavManager>&, int) {
  required_component<ICmpOrientation>(objectManager, object_id())->nuv_axes()->set_look(m_look);
}

void CmdBipedChangePosture::execute(ObjectManager& objectManager, const OnionPolygons&,
                                    const std::shared_ptr<OnionTree>& tree, const std::shared_ptr<NavManager>&, int) {
  const auto movement = required_component<ICmpMovement>(objectManager, object_id());
  const auto simulation = required_component<ICmpSimulation>(objectManager, object_id());
  // No posture change while a traversal is in progress, so a crossing keeps the bounds it started
  // with.
  if (movement->traversal_in_progress()) return;

  const std::string newPosture = simulation->posture() == "stand" ? "crouch" : "stand";
  const BoundsManager& boundsManager = bounds_manager_of(objectManager);
  // The current bounds come from the simulation's present posture; the new ones come from the same
  // bounds group with the other posture.
  const int oldIndex = bounds_index(boundsManager, *simulation);
  const int newIndex = boundsManager.lookup_bounds_index(simulation->bounds_group(), newPosture);
  const double oldHeight = boundsManager.bounds(oldIndex)->height();
  const double newHeight = boundsManager.bounds(newIndex)->height();

  Vector3d p = simulation->position();
  // Moves the centre by half the height change so the feet stay put. For example, going from a
  // height of 1.8 to 1.0 lowers the centre by 0.4.
  p.z += (newHeight - oldHeight) / 2;
  // The shifted centre is tested in the tree against the new bounds index. If its leaf is solid,
  // nothing changes, the posture included.
  if (tree->leaf(find_leaf_index(p, tree)).is_solid(newIndex)) return;
  // Posture and position are set together, and only after the check succeeds.
  simulation->set_posture(newPosture);
  simulation->set_position(p);
  movement->set_navmesh_unacquired();
}

void CmdBipedJump::execute(ObjectManager& objectManager, const OnionPolygons& onionPolygons,
                           const std::shared_ptr<OnionTree>& tree, const std::shared_ptr<NavManager>& navManager, int) {
  const auto movement = required_component<ICmpMovement>(objectManager, object_id());
  const auto simulation = required_component<ICmpSimulation>(objectManager, object_id());
  // The bounds index picks the nav dataset that matches the object's current bounds.
  const int mapIndex = bounds_index(bounds_manager_of(objectManager), *simulation);
  const auto dataset = navManager->dataset(mapIndex);
  // Jumps only when the nav mesh can be acquired at the object's position; otherwise the command
  // does nothing.
  if (!movement->attempt_navmesh_acquisition(onionPolygons, tree, dataset->nav_mesh())) return;
  // A third of the direction plus 3 upward. For example, direction (3, 0, 0) gives a velocity of
  // (1, 0, 3).
  simulation->set_velocity(Vector3d(m_direction.x / 3, m_direction.y / 3, m_direction.z / 3 + 3));
}

void CmdUseActiveItem::execute(ObjectManager& objectManager, const OnionPolygons&, const std::shared_ptr<OnionTree>&,
                               const std::shared_ptr<NavManager>&, int) {
  // Uses get_component rather than required_component, so an object without an inventory is not an
  // error.
  const auto inventory = objectManager.get_component<ICmpInventory>(object_id());
  if (!inventory) return;
  const ObjectID item = inventory->active_item();
  if (item == NO_OBJECT) return;
  if (const auto usable = objectManager.get_component<ICmpUsable>(item)) usable->use();
}

} // namespace korv
