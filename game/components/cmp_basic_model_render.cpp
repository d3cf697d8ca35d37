/*
 * A model-render component that names its model through the ModelName property and needs
 * orientation and position components. Each animation update may let an animation chooser pick the
 * animation, advances the controller, then computes a pose. As a child model, it poses itself with
 * its skeleton's root hung for that update on an owner's bone. It then places a usable component's
 * hotspots in world space using the owner's model matrix.
 */
#include "game/components/cmp_basic_model_render.h"

#include "game/animation/bone.h"
#include "game/animation/skeleton.h"
#include "world/objects/interfaces/icmp_activatable.h"
#include "world/objects/interfaces/icmp_orientation.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/interfaces/icmp_projectile.h"
#include "world/objects/object_manager.h"

#include <utility>

namespace korv {

namespace {

// Detaches the hierarchy's root when it leaves its scope, however that happens.
class RootAttachment {
public:
  RootAttachment(BoneHierarchy& hierarchy, const BoneHierarchy& owner, const std::string& attachPoint)
      : m_hierarchy(hierarchy) {
    // If attach_root throws, the constructor never completes, so the destructor never detaches.
    m_hierarchy.attach_root(owner, attachPoint);
  }
  ~RootAttachment() { m_hierarchy.detach_root(); }
  RootAttachment(const RootAttachment&) = delete;
  RootAttachment& operator=(const RootAttachment&) = delete;

private:
  BoneHierarchy& m_hierarchy;
};

// Reads m as row-major with translation in elements 3, 7 and 11, as update_hotspots does, and
// applies only the 3×3 rotation part.
Vector3d rotate(const RBTMatrix& m, const Vector3d& v) {
  return Vector3d(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
                  m[8] * v.x + m[9] * v.y + m[10] * v.z);
}

} // namespace

CmpBasicModelRender::CmpBasicModelRender(std::string modelName) : CmpModelRender(std::move(modelName)) {}

std::shared_ptr<IObjectComponent> CmpBasicModelRender::load(const Properties& properties) {
  return std::make_shared<CmpBasicModelRender>(properties.get_actual<std::string>("ModelName"));
}

Properties CmpBasicModelRender::save() const {
  Properties properties;
  properties.set("ModelName", model_name());
  return properties;
}

void CmpBasicModelRender::check_dependencies() {
  check_dependency<ICmpOrientation>();
  check_dependency<ICmpPosition>();
}

void CmpBasicModelRender::update_animation(int milliseconds, const OnionPolygons& onionPolygons,
                                           const std::shared_ptr<OnionTree>& tree,
                                           const std::shared_ptr<NavManager>& navManager) {
  AnimationController& controller = *animation_controller();
  // Without an animation chooser, the controller keeps the animation it has.
  if (const auto chooser = object_manager()->get_component<ICmpAnimChooser>(object_id())) {
    controller.set_animation(chooser->choose_animation(onionPolygons, tree, navManager));
  }
  controller.update(milliseconds);
  compute_pose();
}

void CmpBasicModelRender::update_child_animation(int milliseconds, const BoneHierarchy& ownerBoneHierarchy,
                                                 const std::string& attachPoint, const RBTMatrix& ownerModelMatrix,
                                                 const OnionPolygons& onionPolygons,
                                                 const std::shared_ptr<OnionTree>& tree,
                                                 const std::shared_ptr<NavManager>& navManager) {
  {
    const RootAttachment attachment(*skeleton()->bone_hierarchy(), ownerBoneHierarchy, attachPoint);
    // Runs while the root is attached, so compute_pose sees the owner's bone as the root's parent
    // and the root's absolute transform follows it.
    static_cast<ICmpModelRender&>(*this).update_animation(milliseconds, onionPolygons, tree, navManager);
  }
  // The attachment is gone by now, but the pose already built keeps the transforms computed with
  // it.
  if (const auto usable = object_manager()->get_component<ICmpUsable>(object_id())) {
    update_hotspots(*usable, ownerModelMatrix);
  }
}

void CmpBasicModelRender::update_hotspots(ICmpUsable& usable, const RBTMatrix& ownerModelMatrix) {
  const BoneHierarchy& hierarchy = *skeleton()->bone_hierarchy();
  for (const std::string& hotspot : usable.hotspots()) {
    // Throws for a hotspot that no bone is named after.
    const int index = hierarchy.bone_index(hotspot);
    const RBTMatrix& a = *pose()->bone(index)->absolute();
    // Column 1 of the bone's rotation, its local y axis in model space, turned by the owner's
    // rotation gives the orientation; an identity bone gives the owner's own y axis.
    const Vector3d orientation = rotate(ownerModelMatrix, Vector3d(a[1], a[5], a[9]));
    // The bone's translation is rotated and then moved by the owner's translation; with an
    // identity owner matrix it stays as it is.
    const Vector3d position = rotate(ownerModelMatrix, Vector3d(a[3], a[7], a[11])) + ownerModelMatrix.translation();
    usable.set_hotspot_orientation(hotspot, orientation);
    usable.set_hotspot_position(hotspot, position);
  }
}

} // namespace korv
