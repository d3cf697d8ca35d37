/*
 * Builds bodies and integrates a NormalPhysicsObject by one step: acceleration from the force
 * gathered this step, a constant-acceleration position update and a damped velocity. Both the
 * current and the new state are checked for finiteness before anything is written, so a failing
 * step throws with the body untouched. A successful step records the old position as the previous
 * position.
 */
#include "world/physics/physics_object.h"

#include "engine/util/exception.h"

#include <cmath>
#include <string>

namespace korv {
namespace {

bool is_finite(const Vector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

PhysicsObject::PhysicsObject(double inverseMass, PhysicsMaterial material, ObjectID objectID, const Vector3d& position,
                             const Vector3d& velocity)
    : m_inverseMass(inverseMass), m_material(material), m_objectID(objectID), m_position(position),
      m_velocity(velocity) {}

NormalPhysicsObject::NormalPhysicsObject(double inverseMass, PhysicsMaterial material, ObjectID objectID,
                                         const Vector3d& position, const Vector3d& velocity,
                                         const std::string& boundsGroup, const std::string& posture,
                                         double dampingFactor)
    : PhysicsObject(inverseMass, material, objectID, position, velocity), m_boundsGroup(boundsGroup),
      m_posture(posture), m_dampingFactor(dampingFactor) {}

std::shared_ptr<Bounds> NormalPhysicsObject::bounds(const BoundsManager& boundsManager) const {
  return boundsManager.bounds(boundsManager.lookup_bounds_index(m_boundsGroup, m_posture));
}

void NormalPhysicsObject::update(int milliseconds) {
  // Integer milliseconds become seconds: 16 gives 0.016.
  const double dt = milliseconds / 1000.0;
  const Vector3d a = force() * inverse_mass();
  const Vector3d newPosition = position() + velocity() * dt + a * (0.5 * dt * dt);
  // Damping scales the whole new velocity: damping 0.9 on v + a dt = 10 gives 9.
  const Vector3d newVelocity = (velocity() + a * dt) * m_dampingFactor;

  // One non-finite body would poison every contact test it takes part in (and the grid cells it is
  // filed in), so it is refused here, where it first shows.
  if (!is_finite(position()) || !is_finite(velocity()) || !is_finite(newPosition) || !is_finite(newVelocity)) {
    throw Exception("Physics object " + std::to_string(physics_id()) + " (ObjectID " +
                    std::to_string(object_id().value()) + ") has a non-finite position or velocity");
  }

  // The previous position is where the next contact tests start the body's swept path.
  set_previous_position(position());
  set_position(newPosition);
  set_velocity(newVelocity);
}

} // namespace korv
