// The resolvers the object manager registers with its physics system: bodies that bounce off each
// other and off the world, projectiles that the world absorbs, and projectiles that damage what
// they hit. The projectile resolvers act on objects through their component interfaces.
#pragma once

#include "engine/physics_material.h"
#include "engine/util/object_id.h"
#include "world/physics/contact_resolver.h"

#include <memory>

namespace korv {

class ObjectManager;

// Pushes two bodies apart (in proportion to their inverse masses, no further than the onion tree
// lets them go) or a body back to where it crossed into the world, and reflects the approaching
// part of the velocity, scaled by the restitution.
class BounceContactResolver : public ContactResolver {
public:
  explicit BounceContactResolver(double restitution) : m_restitution(restitution) {}

  // Without a tree the bodies move to their targets unclipped.
  void resolve_object_object(const Contact& contact, const std::shared_ptr<OnionTree>& tree) override;
  void resolve_object_world(const Contact& contact) override;

  double restitution() const { return m_restitution; }

private:
  double m_restitution;
};

// Removes a projectile that touches the world, or that touches an object other than its firer.
// A projectile already queued for destruction (hit earlier in the same step) is left alone.
class AbsorbProjectileContactResolver : public ContactResolver {
public:
  // The manager outlives the physics system that holds the resolver.
  AbsorbProjectileContactResolver(PhysicsMaterial projectileMaterial, ObjectManager* objectManager)
      : m_projectileMaterial(projectileMaterial), m_objectManager(objectManager) {}
  AbsorbProjectileContactResolver(const AbsorbProjectileContactResolver&) = delete;
  AbsorbProjectileContactResolver& operator=(const AbsorbProjectileContactResolver&) = delete;

  // Throws "Inappropriate contact resolver: Neither of the objects involved in the contact had the
  // specified projectile type".
  void resolve_object_object(const Contact& contact, const std::shared_ptr<OnionTree>& tree) override;
  void resolve_object_world(const Contact& contact) override;
  // Queues the projectile for destruction.
  virtual void resolve_projectile_hit(ObjectID projectile, ObjectID other);

protected:
  ObjectManager* object_manager() const { return m_objectManager; }

private:
  PhysicsMaterial m_projectileMaterial;
  ObjectManager* m_objectManager;
};

// Damages the object a projectile hits by the projectile's damage, then removes the projectile.
class ProjectileDamageContactResolver : public AbsorbProjectileContactResolver {
public:
  using AbsorbProjectileContactResolver::AbsorbProjectileContactResolver;

  // Throws "The non-projectile object involved in the contact has no health component".
  void resolve_projectile_hit(ObjectID projectile, ObjectID other) override;
};

} // namespace korv
