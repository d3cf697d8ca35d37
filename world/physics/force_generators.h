// Forces acting on bodies, entered per body under a name (the weight is "Weight").
#pragma once

#include "world/physics/physics_object.h"

#include <map>
#include <memory>
#include <string>

namespace korv {

// Adds one force to a body in every step.
class ForceGenerator {
public:
  virtual ~ForceGenerator() = default;

  // Adds this generator's force to the object's force.
  virtual void update_force(PhysicsObject& object) = 0;
};

// The weight: gravity strength (a downward acceleration) times the body's mass, along -z.
class WeightForceGenerator : public ForceGenerator {
public:
  explicit WeightForceGenerator(double gravityStrength) : m_gravityStrength(gravityStrength) {}

  double gravity_strength() const { return m_gravityStrength; }

  // Nothing for a body of inverse mass 0.
  void update_force(PhysicsObject& object) override;

private:
  double m_gravityStrength;
};

// The generators of every registered body, by physics id and then by name; they run in name order.
class ForceGeneratorRegistry {
public:
  using Generators = std::map<std::string, std::shared_ptr<ForceGenerator>>;

  // The body's generators, created empty when it has none; subscript the result by name to enter or
  // replace a generator.
  Generators& operator[](int physicsID) { return m_generators[physicsID]; }

  // Throws "No such ID in force generator registry: " + id for an id without an entry.
  Generators& lookup(int physicsID);
  void remove(int physicsID);

  // Every id's generators, in ascending physics id, for walking beside the bodies.
  using Entries = std::map<int, Generators>;
  const Entries& entries() const { return m_generators; }

private:
  Entries m_generators;
};

} // namespace korv
