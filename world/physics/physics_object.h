// Simulated bodies: what the physics system integrates, pairs up and pushes apart.
#pragma once

#include "engine/bounds/bounds_manager.h"
#include "engine/math/vector3.h"
#include "engine/physics_material.h"
#include "engine/util/object_id.h"

#include <memory>
#include <optional>
#include <string>

namespace korv {

// A body of a game object: inverse mass, material, owner, where it is, where it was before the
// last step and how fast it moves. The force is what the generators put on it in the current step.
class PhysicsObject {
public:
  PhysicsObject(double inverseMass, PhysicsMaterial material, ObjectID objectID, const Vector3d& position,
                const Vector3d& velocity);
  virtual ~PhysicsObject() = default;
  PhysicsObject(const PhysicsObject&) = delete;
  PhysicsObject& operator=(const PhysicsObject&) = delete;

  // The collision shape to use now.
  virtual std::shared_ptr<Bounds> bounds(const BoundsManager& boundsManager) const = 0;
  // Integrates one step of the given length in milliseconds.
  virtual void update(int milliseconds) = 0;

  const Vector3d& force() const { return m_force; }
  void set_force(const Vector3d& force) { m_force = force; }

  // -1 until the physics system registers the body.
  int physics_id() const { return m_physicsID; }
  void set_physics_id(int physicsID) { m_physicsID = physicsID; }

  // 0 makes the body immovable by forces and impulses.
  double inverse_mass() const { return m_inverseMass; }
  void set_inverse_mass(double inverseMass) { m_inverseMass = inverseMass; }

  PhysicsMaterial material() const { return m_material; }
  void set_material(PhysicsMaterial material) { m_material = material; }

  ObjectID object_id() const { return m_objectID; }
  void set_object_id(ObjectID objectID) { m_objectID = objectID; }

  // The centre of the body's bounds.
  const Vector3d& position() const { return m_position; }
  void set_position(const Vector3d& position) { m_position = position; }

  // Unset until the first integration step; afterwards the position before the last step or the
  // last correction.
  const std::optional<Vector3d>& previous_position() const { return m_previousPosition; }
  void set_previous_position(const std::optional<Vector3d>& previousPosition) { m_previousPosition = previousPosition; }

  // In units per second.
  const Vector3d& velocity() const { return m_velocity; }
  void set_velocity(const Vector3d& velocity) { m_velocity = velocity; }

private:
  Vector3d m_force;
  int m_physicsID = -1;
  double m_inverseMass;
  PhysicsMaterial m_material;
  ObjectID m_objectID;
  Vector3d m_position;
  std::optional<Vector3d> m_previousPosition;
  Vector3d m_velocity;
};

// The body every game object has: its shape comes from a bounds group and posture, and its
// velocity is multiplied by the damping factor once per step.
class NormalPhysicsObject : public PhysicsObject {
public:
  NormalPhysicsObject(double inverseMass, PhysicsMaterial material, ObjectID objectID, const Vector3d& position,
                      const Vector3d& velocity, const std::string& boundsGroup, const std::string& posture,
                      double dampingFactor);

  // The bounds of the group's current posture; throws the bounds manager's message when either
  // names nothing. Final: the contact tests take a body's bounds from its collision map index.
  std::shared_ptr<Bounds> bounds(const BoundsManager& boundsManager) const final;

  // position += v dt + a dt^2 / 2, then v = (v + a dt) * damping, with a = force * inverse mass and
  // dt = milliseconds / 1000. A body whose position or velocity is, or would become, infinite or
  // not a number is left unchanged and the step throws.
  void update(int milliseconds) override;

  const std::string& bounds_group() const { return m_boundsGroup; }
  void set_bounds_group(const std::string& boundsGroup) { m_boundsGroup = boundsGroup; }

  const std::string& posture() const { return m_posture; }
  void set_posture(const std::string& posture) { m_posture = posture; }

  double damping_factor() const { return m_dampingFactor; }
  void set_damping_factor(double dampingFactor) { m_dampingFactor = dampingFactor; }

private:
  std::string m_boundsGroup;
  std::string m_posture;
  double m_dampingFactor;
};

} // namespace korv
