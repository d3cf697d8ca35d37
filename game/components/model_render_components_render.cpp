// The drawing of the model render components: models in their matrices, the held item and the
// crosshair in first person, the collision bounds of a highlighted object and the look axes.
#include "engine/bounds/bounds.h"
#include "engine/bounds/bounds_manager.h"
#include "engine/math/nuv_axes.h"
#include "game/components/cmp_basic_model_render.h"
#include "game/components/cmp_character_model_render.h"
#include "game/models/mesh.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/interfaces/icmp_orientation.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/object_lookup.h"
#include "world/objects/object_manager.h"

#include <GL/glew.h>

namespace korv {

namespace {

void multiply_matrix(const RBTMatrix& m) {
  // The matrix's values are kept in a local vector so the buffer outlives the GL call that reads
  // it.
  const std::vector<double> rep = m.rep();
  glMultMatrixd(rep.data());
}

// The object's held item's render component, or null.
std::shared_ptr<ICmpBasicModelRender> held_item_render(const ObjectManager& manager, ObjectID owner) {
  // An item without a BasicModelRender component also yields whatever get_component returns for
  // it, which callers test before use.
  const ObjectID item = manager.get_component<ICmpInventory>(owner)->active_item();
  if (item == NO_OBJECT) return nullptr;
  return manager.get_component<ICmpBasicModelRender>(item);
}

} // namespace

void render_nuv_axes(const Vector3d& n, const Vector3d& u, const Vector3d& v, const Vector3d& position) {
  glBegin(GL_LINES);
  // Each axis is paired with its colour: n red, u green, v blue.
  const std::pair<Vector3d, Vector3d> lines[] = {
      {n, Vector3d(1, 0, 0)}, {u, Vector3d(0, 1, 0)}, {v, Vector3d(0, 0, 1)}};
  for (const auto& [axis, colour] : lines) {
    glColor3d(colour.x, colour.y, colour.z);
    glVertex3d(position.x, position.y, position.z);
    // The line ends at position + axis, so its drawn length is the axis vector's length.
    const Vector3d end = position + axis;
    glVertex3d(end.x, end.y, end.z);
  }
  glEnd();
}

void CmpModelRender::render_bounds(const Vector3d& position) const {
  // Objects without a simulation component have no body to draw bounds for.
  const auto simulation = object_manager()->get_component<ICmpSimulation>(object_id());
  if (!simulation) return;
  body_bounds(bounds_manager_of(*object_manager()), *simulation)->render(position);
}

void CmpModelRender::render_placed(ModelPlacement placement, const std::function<void()>& inModelSpace) const {
  const ObjectManager& manager = *object_manager();
  const auto axes = manager.get_component<ICmpOrientation>(object_id())->nuv_axes();
  const Vector3d position = manager.get_component<ICmpPosition>(object_id())->position();
  // Before the first animation update there is no pose, so the model and any held item are skipped
  // while the bounds and axes are still drawn.
  if (pose()) {
    glPushMatrix();
    // Pushed and popped around the draw so the placement does not leak into later drawing;
    // inModelSpace runs under the same matrix, which puts a held item in the owner's model space.
    multiply_matrix(placement(*axes, position));
    model()->render(pose());
    if (inModelSpace) inModelSpace();
    glPopMatrix();
  }
  if (highlights()) render_bounds(position);
  render_nuv_axes(axes->n(), axes->u(), axes->v(), position);
}

void CmpCharacterModelRender::render() {
  render_placed([](const VerticallyConstrainedNUVAxes& axes,
                   const Vector3d& position) { return character_model_matrix(axes.n(), position, axes.u()); },
                [this] {
                  // The held item draws its own stored pose, set by update_child_animation in the
                  // character's model space.
                  if (const auto item = held_item_render(*object_manager(), object_id())) item->render_child();
                });
}

void CmpCharacterModelRender::render_first_person() {
  const auto item = held_item_render(*object_manager(), object_id());
  // Without a held item, neither the item nor the crosshair is drawn.
  if (!item) return;
  item->render_first_person();
  render_crosshair();
}

void CmpCharacterModelRender::render_crosshair() const {
  glPushMatrix();
  glPushAttrib(GL_ENABLE_BIT);
  // With the identity matrix, the crosshair is a plus two units wide at depth 30 straight ahead;
  // depth testing is off so world geometry never hides it, and the attribute push restores that
  // afterwards.
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glColor3d(1, 1, 1);
  glBegin(GL_LINES);
  glVertex3d(-1, 0, -30);
  glVertex3d(1, 0, -30);
  glVertex3d(0, -1, -30);
  glVertex3d(0, 1, -30);
  glEnd();
  glPopAttrib();
  glPopMatrix();
}

void CmpBasicModelRender::render() {
  render_placed([](const VerticallyConstrainedNUVAxes& axes, const Vector3d& position) {
    return item_model_matrix(axes.u(), axes.n(), axes.v(), position);
  });
}

void CmpBasicModelRender::render_child() {
  if (pose()) model()->render(pose());
}

void CmpBasicModelRender::render_first_person() {
  // Uses a pose computed now from the controller on this model's skeleton, not the stored pose.
  const ConfiguredPosePtr freshPose = animation_controller()->configured_pose(*skeleton());
  glPushMatrix();
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_DEPTH_TEST);
  const std::vector<double> rep = first_person_item_matrix().rep();
  // Loading rather than multiplying replaces the world view, so the item stays fixed before the
  // eye however the viewer moves.
  glLoadMatrixd(rep.data());
  model()->render(freshPose);
  glPopAttrib();
  glPopMatrix();
}

} // namespace korv
