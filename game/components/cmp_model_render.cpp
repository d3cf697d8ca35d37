/*
 * Builds the matrices that place models and holds the shared state of the model render components.
 * Each matrix is given as three rotation columns plus a translation, and the character's matrix is
 * first flattened so the model stays upright. CmpModelRender looks its model up by name through
 * the object manager on each call. model(), skeleton() and compute_pose() therefore need
 * set_object_manager to have run first.
 */
#include "game/components/cmp_model_render.h"

#include "game/models/mesh.h"
#include "game/models/model_manager.h"
#include "world/objects/object_manager.h"

#include <utility>

namespace korv {

namespace {

RBTMatrix matrix_of_columns(const Vector3d& c0, const Vector3d& c1, const Vector3d& c2, const Vector3d& t) {
  // The 3x4 matrix is laid out row by row: each row holds the x (then y, then z) parts of the
  // three columns, followed by that part of the translation.
  return RBTMatrix({c0.x, c1.x, c2.x, t.x, c0.y, c1.y, c2.y, t.y, c0.z, c1.z, c2.z, t.z});
}

} // namespace

RBTMatrix character_model_matrix(const Vector3d& n, const Vector3d& position, const Vector3d& u) {
  // Dropping z keeps only the heading; for n = (0.6, 0, 0.8), front becomes (0.6, 0, 0) and then
  // (1, 0, 0) after normalising.
  Vector3d side(u.x, u.y, 0);
  Vector3d front(n.x, n.y, 0);
  side.normalize();
  front.normalize();
  // The front goes in negated as the y column because the model faces along its -y axis.
  return matrix_of_columns(side, -front, Vector3d(0, 0, 1), position);
}

RBTMatrix item_model_matrix(const Vector3d& u, const Vector3d& n, const Vector3d& v, const Vector3d& position) {
  return matrix_of_columns(u, -n, v, position);
}

RBTMatrix first_person_item_matrix() {
  // Turns the item half a turn about x and moves it 1 right, 1 down and 3 ahead of the eye, which
  // looks along -z.
  return matrix_of_columns(Vector3d(1, 0, 0), Vector3d(0, -1, 0), Vector3d(0, 0, -1), Vector3d(1, -1, -3));
}

CmpModelRender::CmpModelRender(std::string modelName)
    : m_animationController(std::make_shared<AnimationController>()), m_modelName(std::move(modelName)) {}

void CmpModelRender::set_object_manager(ObjectManager* objectManager) {
  ObjectComponent::set_object_manager(objectManager);
  // A model without a skeleton leaves the controller unbound and not reset.
  if (const std::shared_ptr<Skeleton> modelSkeleton = skeleton()) {
    m_animationController->set_skeleton(modelSkeleton);
    m_animationController->reset();
  }
}

std::shared_ptr<Model> CmpModelRender::model() const { return object_manager()->model_manager()->get(m_modelName); }

std::shared_ptr<Skeleton> CmpModelRender::skeleton() const { return model()->skeleton(); }

// Replaces the stored pose, which render and render_child draw until the next call.
void CmpModelRender::compute_pose() { m_pose = m_animationController->configured_pose(*skeleton()); }

} // namespace korv
