// The simulated body of a test biped: a character of bounds group "biped" that neither falls nor
// slows down by itself, and the spec of a biped that walks with it.
#pragma once

#include "engine/math/vector3.h"
#include "engine/physics_material.h"
#include "engine/util/properties.h"
#include "world/objects/object_spec.h"

#include <string>

namespace korv::test {

// The "Simulation" properties of a biped body at rest at the position.
inline Properties simulation_at(const Vector3d& position, const std::string& posture = "stand") {
  Properties p;
  p.set("InverseMass", 1.0);
  p.set("GravityStrength", 0.0);
  p.set("DampingFactor", 1.0);
  p.set("Material", PM_CHARACTER);
  p.set("Velocity", Vector3d());
  p.set("Position", position);
  p.set("Posture", posture);
  p.set("BoundsGroup", std::string("biped"));
  return p;
}

// A biped with that body and a "Movement" component.
inline ObjectSpecification walker_at(const Vector3d& position, const std::string& posture = "stand") {
  ObjectSpecification spec;
  spec.add_component("Simulation", simulation_at(position, posture));
  spec.add_component("Movement", Properties());
  return spec;
}

} // namespace korv::test
