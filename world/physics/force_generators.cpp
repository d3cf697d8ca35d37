/*
 * Adds a body's weight to its force and keeps each body's named generators under its physics id;
 * looking up or removing a missing id throws.
 */
#include "world/physics/force_generators.h"

#include "engine/util/exception.h"

#include <string>

namespace korv {
namespace {

Exception no_such_id(int physicsID) {
  return Exception("No such ID in force generator registry: " + std::to_string(physicsID));
}

} // namespace

void WeightForceGenerator::update_force(PhysicsObject& object) {
  if (object.inverse_mass() == 0) return;
  Vector3d force = object.force();
  // Dividing by inverse mass gives mass: strength 10 and inverse mass 0.5 subtract 20 from z.
  force.z -= m_gravityStrength / object.inverse_mass();
  object.set_force(force);
}

ForceGeneratorRegistry::Generators& ForceGeneratorRegistry::lookup(int physicsID) {
  const auto it = m_generators.find(physicsID);
  if (it == m_generators.end()) throw no_such_id(physicsID);
  return it->second;
}

void ForceGeneratorRegistry::remove(int physicsID) {
  if (m_generators.erase(physicsID) == 0) throw no_such_id(physicsID);
}

} // namespace korv
