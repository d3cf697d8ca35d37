/*
 * Loads, saves and animates the character model component. Each update asks the AnimChooser for an
 * animation and advances the controller. It then tilts the bones listed for the held item's
 * animation extension by the look pitch and computes the pose. Last, it hands the character's
 * model matrix and bone hierarchy to the held item's BasicModelRender, which poses the item at the
 * attach point its Ownable names. Bone configurations are cleared on every update before new ones
 * are set, so an inclination lasts only for the frame that set it.
 */
#include "game/components/cmp_character_model_render.h"

#include "engine/math/nuv_axes.h"
#include "game/animation/skeleton.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/interfaces/icmp_orientation.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/interfaces/icmp_projectile.h"
#include "world/objects/object_lookup.h"
#include "world/objects/object_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korv {

CmpCharacterModelRender::CmpCharacterModelRender(std::string modelName, InclineBones inclineBones)
    : CmpModelRender(std::move(modelName)), m_inclineBones(std::move(inclineBones)) {}

std::shared_ptr<IObjectComponent> CmpCharacterModelRender::load(const Properties& properties) {
  // The model name is read before the incline table, and both are passed by value to the
  // constructor.
  const std::string& modelName = properties.get_actual<std::string>("ModelName");
  const InclineBones& inclineBones = properties.get_actual<InclineBones>("InclineBones");
  return std::make_shared<CmpCharacterModelRender>(modelName, inclineBones);
}

Properties CmpCharacterModelRender::save() const {
  Properties properties;
  properties.set("InclineBones", m_inclineBones);
  properties.set("ModelName", model_name());
  return properties;
}

void CmpCharacterModelRender::check_dependencies() {
  check_dependency<ICmpAnimChooser>();
  check_dependency<ICmpInventory>();
  check_dependency<ICmpOrientation>();
  check_dependency<ICmpSimulation>();
}

void CmpCharacterModelRender::update_animation(int milliseconds, const OnionPolygons& onionPolygons,
                                               const std::shared_ptr<OnionTree>& tree,
                                               const std::shared_ptr<NavManager>& navManager) {
  const ObjectManager& manager = *object_manager();
  AnimationController& controller = *animation_controller();
  // A new animation is chosen on every update, so the chooser can switch it frame by frame from
  // the world state it is given.
  controller.set_animation(
      manager.get_component<ICmpAnimChooser>(object_id())->choose_animation(onionPolygons, tree, navManager));
  controller.update(milliseconds);
  // Drops the previous frame's inclinations, so switching to an item with no table entry leaves no
  // bone tilted.
  controller.clear_bone_configurations();

  const ObjectID item = manager.get_component<ICmpInventory>(object_id())->active_item();
  std::shared_ptr<ICmpOwnable> ownable;
  if (item != NO_OBJECT) ownable = manager.get_component<ICmpOwnable>(item);
  // The key is empty both when nothing is held and when the held item has no Ownable, so both
  // cases use the "" entry of the table.
  const std::string key = ownable ? ownable->anim_extension() : std::string();

  const auto orientation = manager.get_component<ICmpOrientation>(object_id());
  const auto entry = m_inclineBones.find(key);
  if (entry != m_inclineBones.end()) {
    const Vector3d& n = orientation->nuv_axes()->n();
    // The sine of the pitch is n's vertical part over its length, clamped so that rounding just
    // past ±1 cannot leave asin's domain; for n = (1, 0, 1), s ≈ 0.707 and pitch = π/4, so each
    // listed bone turns by -π/4 about its axis.
    const double s = std::clamp(n.z / n.length(), -1.0, 1.0);
    const double pitch = std::asin(s);
    for (const auto& [bone, axis] : entry->second)
      controller.set_bone_configuration(bone, BoneConfiguration{axis, -pitch});
  }
  // Comes after the bone configurations so that the stored pose includes the inclinations.
  compute_pose();

  // An item without Ownable has no attach point, so it is not animated as a child.
  if (!ownable) return;
  const auto itemRender = manager.get_component<ICmpBasicModelRender>(item);
  if (!itemRender) return;
  const auto axes = orientation->nuv_axes();
  const Vector3d& position = manager.get_component<ICmpPosition>(object_id())->position();
  // The same placement render() uses for the character, so the item is animated in the space the
  // character is drawn in.
  const RBTMatrix m = character_model_matrix(axes->n(), position, axes->u());
  itemRender->update_child_animation(milliseconds, *skeleton()->bone_hierarchy(), ownable->attach_point(), m,
                                     onionPolygons, tree, navManager);
}

} // namespace korv
