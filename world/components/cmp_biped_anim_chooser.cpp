/*
 * Builds an animation name on each call from the object's health status, whether its movement
 * component acquires the nav mesh of the object's bounds, the run and walk flags set since the
 * last call, its posture and its active item's animation extension. The flags are one-shot:
 * set_run_flag and set_walk_flag raise them, and a finished choice clears them. A grounded call
 * with no flag raised therefore gives "idle".
 */
#include "world/components/cmp_biped_anim_chooser.h"

#include "engine/nav/nav_manager.h"
#include "engine/util/exception.h"
#include "world/components/attached_manager.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/interfaces/icmp_movement.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/object_lookup.h"
#include "world/objects/object_manager.h"

namespace korv {
namespace {

// Movement types.
constexpr int InAir = 1;
constexpr int Idle = 2;
constexpr int Run = 3;
constexpr int Walk = 4;

// Health statuses.
constexpr int Alive = 0;
constexpr int Dead = 1;
constexpr int Dying = 2;

std::string id_text(ObjectID id) { return std::to_string(id.value()); }

} // namespace

std::shared_ptr<IObjectComponent> CmpBipedAnimChooser::load(const Properties&) {
  return std::make_shared<CmpBipedAnimChooser>();
}

void CmpBipedAnimChooser::check_dependencies() {
  check_dependency<ICmpHealth>();
  check_dependency<ICmpMovement>();
  check_dependency<ICmpSimulation>();
}

std::string CmpBipedAnimChooser::choose_animation(const OnionPolygons& onionPolygons,
                                                  const std::shared_ptr<OnionTree>& tree,
                                                  const std::shared_ptr<NavManager>& navManager) {
  const ObjectManager& manager = attached_manager(*this);
  const ObjectID self = object_id();

  const int status = manager.get_component<ICmpHealth>(self)->status();
  // A dead object returns before anything else is looked up, and its gait flags are left as they
  // are.
  if (status == Dead) return "dead";

  const auto simulation = manager.get_component<ICmpSimulation>(self);
  const int boundsIndex = bounds_index(bounds_manager_of(manager), *simulation);
  const std::shared_ptr<NavMesh> navMesh = navManager->dataset(boundsIndex)->nav_mesh();
  int movementType = InAir;
  // Only a successful acquisition picks a gait. Run wins when both flags are set, and neither flag
  // gives idle; a failed acquisition counts as being in the air.
  if (manager.get_component<ICmpMovement>(self)->attempt_navmesh_acquisition(onionPolygons, tree, navMesh)) {
    movementType = m_runFlag ? Run : (m_walkFlag ? Walk : Idle);
  }

  const bool crouching = simulation->posture() == "crouch";

  std::string extension;
  // An object without an inventory, or with no active item, gets no extension. An active item
  // without an Ownable component is an error.
  if (const auto inventory = manager.get_component<ICmpInventory>(self)) {
    const ObjectID item = inventory->active_item();
    if (item != NO_OBJECT) {
      const auto ownable = manager.get_component<ICmpOwnable>(item);
      if (!ownable) {
        throw Exception("The active item " + id_text(item) + " of object " + id_text(self) +
                        " has no Ownable component");
      }
      extension = ownable->anim_extension();
    }
  }

  std::string name;
  // A status that is none of dead, dying or alive leaves the base name empty, so only the suffixes
  // are returned.
  if (status == Dying) {
    name = movementType == InAir ? "dieair" : "die";
  } else if (status == Alive) {
    switch (movementType) {
    case InAir:
      name = "air";
      break;
    case Idle:
      name = "idle";
      break;
    case Run:
      name = "run";
      break;
    case Walk:
      name = "walk";
      break;
    default:
      throw Exception("Unexpected movement type");
    }
  }
  // Example: an alive, crouching, running biped whose active item has extension "pistol" gets
  // "run" + "crouch" + "_pistol" = "runcrouch_pistol".
  if (crouching) name += "crouch";
  if (!extension.empty()) name += "_" + extension;

  m_runFlag = false;
  m_walkFlag = false;
  return name;
}

} // namespace korv
