/*
 * Keeps the loaded values in InitialData until set_object_manager, which builds the physics body,
 * registers it, keeps the handle and a raw pointer, then drops InitialData. Every accessor and
 * save goes through body(), which throws until then. The gravity strength stays in the component,
 * not the body, because it becomes a weight force generator.
 */
#include "world/components/cmp_simulation.h"

#include "engine/util/exception.h"
#include "world/objects/object_manager.h"
#include "world/physics/physics_system.h"

#include <string>

namespace korv {

CmpSimulation::CmpSimulation(double inverseMass, double gravityStrength, double dampingFactor, PhysicsMaterial material,
                             const Vector3d& velocity, const Vector3d& position, const std::string& posture,
                             const std::string& boundsGroup)
    : m_gravityStrength(gravityStrength),
      m_initialData(std::make_shared<InitialData>(
          InitialData{boundsGroup, dampingFactor, posture, inverseMass, material, position, velocity})) {}

std::shared_ptr<IObjectComponent> CmpSimulation::load(const Properties& properties) {
  // Read one after another, so that the first missing property in this order is reported.
  const double inverseMass = properties.get_actual<double>("InverseMass");
  const double gravityStrength = properties.get_actual<double>("GravityStrength");
  const double dampingFactor = properties.get_actual<double>("DampingFactor");
  const PhysicsMaterial material = properties.get_actual<PhysicsMaterial>("Material");
  const Vector3d velocity = properties.get_actual<Vector3d>("Velocity");
  const Vector3d position = properties.get_actual<Vector3d>("Position");
  const std::string posture = properties.get_actual<std::string>("Posture");
  const std::string boundsGroup = properties.get_actual<std::string>("BoundsGroup");
  return std::make_shared<CmpSimulation>(inverseMass, gravityStrength, dampingFactor, material, velocity, position,
                                         posture, boundsGroup);
}

// Throws before the body exists; every value but the gravity strength is read from the body, so it
// reflects the latest physics step.
Properties CmpSimulation::save() const {
  const NormalPhysicsObject& object = body();
  Properties properties;
  properties.set("BoundsGroup", object.bounds_group());
  properties.set("DampingFactor", object.damping_factor());
  properties.set("GravityStrength", m_gravityStrength);
  properties.set("InverseMass", object.inverse_mass());
  properties.set("Material", object.material());
  properties.set("Position", object.position());
  properties.set("Posture", object.posture());
  properties.set("Velocity", object.velocity());
  return properties;
}

// m_initialData doubles as the "not yet set" mark: the first call resets it, so a second call
// finds it empty and throws before anything is registered.
void CmpSimulation::set_object_manager(ObjectManager* objectManager) {
  const std::string self = own_type() + " (ObjectID " + std::to_string(object_id().value()) + "): ";
  if (!objectManager) throw Exception(self + "No object manager given");
  if (!m_initialData) throw Exception(self + "The object manager is already set");
  // The base class gets the manager before the body is built, so object_id and the manager are
  // both available below.
  ObjectComponent::set_object_manager(objectManager);

  const InitialData& data = *m_initialData;
  auto object =
      std::make_shared<NormalPhysicsObject>(data.inverseMass, data.material, object_id(), data.position, data.velocity,
                                            data.boundsGroup, data.posture, data.dampingFactor);
  PhysicsSystem& physics = *objectManager->physics_system();
  // The handle is kept for as long as the component lives; the raw pointer below relies on the
  // body living that long.
  m_physicsHandle = physics.register_object(object);
  m_physicsObject = object.get();
  m_initialData.reset();

  // Strictly above 0: no weight for 0, below 0 or not a number.
  if (m_gravityStrength > 0) {
    // Stored under the key "Weight" for this body's handle; assigning it again would replace the
    // same entry.
    physics.force_generators()[*m_physicsHandle]["Weight"] = std::make_shared<WeightForceGenerator>(m_gravityStrength);
  }
}

NormalPhysicsObject& CmpSimulation::body() const {
  if (!m_physicsObject) {
    throw Exception(own_type() + " (ObjectID " + std::to_string(object_id().value()) +
                    "): Used before its object manager is set");
  }
  return *m_physicsObject;
}

const Vector3d& CmpSimulation::position() const { return body().position(); }

void CmpSimulation::set_position(const Vector3d& position) {
  NormalPhysicsObject& object = body();
  // The current position is read before it is overwritten, so it becomes the previous one.
  object.set_previous_position(object.position());
  object.set_position(position);
}

const std::string& CmpSimulation::bounds_group() const { return body().bounds_group(); }

const std::string& CmpSimulation::posture() const { return body().posture(); }

void CmpSimulation::set_posture(const std::string& posture) { body().set_posture(posture); }

void CmpSimulation::set_velocity(const Vector3d& velocity) { body().set_velocity(velocity); }

const Vector3d& CmpSimulation::velocity() const { return body().velocity(); }

} // namespace korv
