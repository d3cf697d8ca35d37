// The physical body of an object: a body registered with the physics system, read and changed
// through this component, with its weight as a force generator.
#pragma once

#include "engine/math/vector3.h"
#include "engine/physics_material.h"
#include "engine/util/properties.h"
#include "world/objects/interfaces/icmp_position.h"

#include <memory>
#include <string>

namespace korv {

class NormalPhysicsObject;

// Holds the loaded values until the object manager is known; from then on it works on its body,
// which the physics system owns and keeps for as long as this component holds the handle.
class CmpSimulation : public ICmpSimulation {
public:
  // The body as loaded; gone once the body exists.
  struct InitialData {
    std::string boundsGroup;
    double dampingFactor;
    std::string posture;
    double inverseMass;
    PhysicsMaterial material;
    Vector3d position;
    Vector3d velocity;
  };

  CmpSimulation(double inverseMass, double gravityStrength, double dampingFactor, PhysicsMaterial material,
                const Vector3d& velocity, const Vector3d& position, const std::string& posture,
                const std::string& boundsGroup);

  // The loader of type "Simulation": reads "InverseMass", "GravityStrength", "DampingFactor",
  // "Material", "Velocity", "Position", "Posture" and "BoundsGroup", in that order.
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);

  // The eight loader properties with the body's present state.
  Properties save() const override;

  // Builds the body, registers it with the manager's physics system and gives it its weight when
  // the gravity strength is above 0. Throws for a null manager and for a second call.
  void set_object_manager(ObjectManager* objectManager) override;

  // The accessors and save work on the body and throw until set_object_manager has made it.
  const Vector3d& position() const override;
  // Keeps the body's current position as its previous one.
  void set_position(const Vector3d& position) override;
  const std::string& bounds_group() const override;
  const std::string& posture() const override;
  // The body's bounds follow the new posture from the next physics step on.
  void set_posture(const std::string& posture) override;
  void set_velocity(const Vector3d& velocity) override;
  const Vector3d& velocity() const override;

  double gravity_strength() const { return m_gravityStrength; }
  // The body, owned by the physics system; null until set_object_manager.
  const NormalPhysicsObject* physics_object() const { return m_physicsObject; }

private:
  // The body; throws when there is none yet.
  NormalPhysicsObject& body() const;

  double m_gravityStrength;
  std::shared_ptr<InitialData> m_initialData;
  NormalPhysicsObject* m_physicsObject = nullptr;
  std::shared_ptr<int> m_physicsHandle;
};

} // namespace korv
