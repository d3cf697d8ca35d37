#include "world/objects/contact_resolvers.h"

#include "engine/trees/transition.h"
#include "engine/util/exception.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/interfaces/icmp_projectile.h"
#include "world/objects/object_lookup.h"
#include "world/objects/object_manager.h"

namespace korv {
namespace {

// Where a body of map mapIndex moving from source toward target stops: at the target, where it
// first enters solid space, or where it is when it starts in solid space. A body without a map,
// or a world without a tree, does not limit the move.
Vector3d clip_move(int mapIndex, const Vector3d& source, const Vector3d& target,
                   const std::shared_ptr<OnionTree>& tree) {
  if (mapIndex == -1 || !tree) return target;
  const Transition transition = find_first_transition(mapIndex, source, target, tree);
  if (transition.kind == RESULT_SOLID) return source;
  if (transition.kind == TRANSITION_EMPTY_TO_SOLID) return *transition.location;
  return target;
}

} // namespace

void BounceContactResolver::resolve_object_object(const Contact& contact, const std::shared_ptr<OnionTree>& tree) {
  PhysicsObject& a = *contact.first_object();
  PhysicsObject& b = *contact.second_object();
  const double inverseMassSum = a.inverse_mass() + b.inverse_mass();
  if (inverseMassSum < 0.001) return;
  const double weightA = a.inverse_mass() / inverseMassSum;
  const double weightB = b.inverse_mass() / inverseMassSum;
  const Vector3d& n = contact.normal();

  // The overlap is shared in proportion to the inverse masses; when A is stopped short of its
  // share, B moves further away instead.
  const double depth = contact.penetration();
  const Vector3d targetA = a.position() + n * (depth * weightA);
  const Vector3d targetB = b.position() - n * (depth * weightB);
  const Vector3d finalA = clip_move(contact.first_map_index(), a.position(), targetA, tree);
  const Vector3d shiftedB = targetB + (finalA - targetA);
  const Vector3d finalB = clip_move(contact.second_map_index().value_or(-1), b.position(), shiftedB, tree);

  a.set_previous_position(a.position());
  a.set_position(finalA);
  b.set_previous_position(b.position());
  b.set_position(finalB);

  const double approach = (a.velocity() - b.velocity()) * n;
  if (approach >= 0) return;
  const double impulse = -(1 + m_restitution) * approach;
  a.set_velocity(a.velocity() + n * (impulse * weightA));
  b.set_velocity(b.velocity() - n * (impulse * weightB));
}

void BounceContactResolver::resolve_object_world(const Contact& contact) {
  PhysicsObject& body = *contact.first_object();
  body.set_previous_position(body.position());
  body.set_position(contact.second_point());
  const Vector3d& n = contact.normal();
  const double approach = body.velocity() * n;
  if (approach >= 0) return;
  body.set_velocity(body.velocity() + n * (-(1 + m_restitution) * approach));
}

void AbsorbProjectileContactResolver::resolve_object_object(const Contact& contact, const std::shared_ptr<OnionTree>&) {
  const PhysicsObject* projectile;
  const PhysicsObject* other;
  if (contact.first_object()->material() == m_projectileMaterial) {
    projectile = contact.first_object();
    other = contact.second_object();
  } else if (contact.second_object()->material() == m_projectileMaterial) {
    projectile = contact.second_object();
    other = contact.first_object();
  } else {
    throw Exception("Inappropriate contact resolver: Neither of the objects involved in the contact had the "
                    "specified projectile type");
  }
  // A projectile hits once: a second contact in the same step finds it queued already.
  if (m_objectManager->queued_for_destruction(projectile->object_id())) return;
  const auto component = m_objectManager->get_component<ICmpProjectile>(projectile->object_id());
  if (!component) return;
  // A projectile never hits the object that fired it.
  if (component->firer() == NO_OBJECT || component->firer() != other->object_id()) {
    resolve_projectile_hit(projectile->object_id(), other->object_id());
  }
}

void AbsorbProjectileContactResolver::resolve_object_world(const Contact& contact) {
  const ObjectID projectile = contact.first_object()->object_id();
  if (m_objectManager->queued_for_destruction(projectile)) return;
  m_objectManager->queue_for_destruction(projectile);
}

void AbsorbProjectileContactResolver::resolve_projectile_hit(ObjectID projectile, ObjectID) {
  m_objectManager->queue_for_destruction(projectile);
}

void ProjectileDamageContactResolver::resolve_projectile_hit(ObjectID projectile, ObjectID other) {
  const auto health = object_manager()->get_component<ICmpHealth>(other);
  if (!health) throw Exception("The non-projectile object involved in the contact has no health component");
  health->damage(object_manager()->get_component<ICmpProjectile>(projectile)->damage_amount());
  object_manager()->queue_for_destruction(projectile);
}

} // namespace korv
