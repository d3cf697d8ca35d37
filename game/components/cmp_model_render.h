// The base of the components that draw an object as an animated model, and the matrices that place
// a model in the world: upright for characters, fully turned for items, fixed before the eye for
// the item held in first person.
#pragma once

#include "engine/math/rbt_matrix.h"
#include "engine/math/vector3.h"
#include "game/animation/animation_controller.h"
#include "game/animation/pose.h"
#include "world/objects/interfaces/icmp_render.h"

#include <functional>
#include <memory>
#include <string>

namespace korv {

class Model;
class Skeleton;
class VerticallyConstrainedNUVAxes;

// Rotation columns normalise(u.x, u.y, 0), -normalise(n.x, n.y, 0), (0, 0, 1); translation position.
// A character stays upright and only turns its heading; its model's front (-y) points along n.
RBTMatrix character_model_matrix(const Vector3d& n, const Vector3d& position, const Vector3d& u);
// Rotation columns u, -n, v; translation position.
RBTMatrix item_model_matrix(const Vector3d& u, const Vector3d& n, const Vector3d& v, const Vector3d& position);
// Rotation columns (1, 0, 0), (0, -1, 0), (0, 0, -1); translation (1, -1, -3), in eye coordinates.
RBTMatrix first_person_item_matrix();

// Draws the n, u and v axes from the position in red, green and blue.
void render_nuv_axes(const Vector3d& n, const Vector3d& u, const Vector3d& v, const Vector3d& position);

// Owns the animation controller and the latest configured pose of one object's model.
class CmpModelRender : public virtual ICmpModelRender {
public:
  explicit CmpModelRender(std::string modelName);

  std::string own_type() const override { return ICmpModelRender::static_type_name(); }

  // Stores the manager, then binds the controller to the model's skeleton and resets it; a model
  // the level did not list fails here.
  void set_object_manager(ObjectManager* objectManager) override;
  void set_highlights(bool highlights) override { m_highlights = highlights; }

  // The model from the object manager's model manager.
  std::shared_ptr<Model> model() const;
  std::shared_ptr<Skeleton> skeleton() const;

  const std::shared_ptr<AnimationController>& animation_controller() const { return m_animationController; }
  bool highlights() const { return m_highlights; }
  const std::string& model_name() const { return m_modelName; }
  // Empty until the first animation update.
  const ConfiguredPosePtr& pose() const { return m_pose; }

protected:
  // The matrix that places the model in the world, made from the object's look axes and position.
  using ModelPlacement = RBTMatrix (*)(const VerticallyConstrainedNUVAxes& axes, const Vector3d& position);

  // Draws the model, when posed, in the matrix that the placement makes, and what inModelSpace
  // draws in the model's own space (a held item); then the collision bounds when highlighted, and
  // the look axes every frame. Reads the object's Orientation and Position.
  void render_placed(ModelPlacement placement, const std::function<void()>& inModelSpace = {}) const;
  // Draws the object's collision bounds at the position when it has a simulation component.
  void render_bounds(const Vector3d& position) const;
  // The controller's current pose on the model's skeleton.
  void compute_pose();

private:
  std::shared_ptr<AnimationController> m_animationController;
  bool m_highlights = false;
  std::string m_modelName;
  ConfiguredPosePtr m_pose;
};

} // namespace korv
