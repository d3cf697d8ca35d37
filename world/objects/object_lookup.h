// The object ids that mean something of their own, and the one way to reach an object's parts: a
// component the caller cannot do without, the manager's bounds, and the bounds (and so the
// collision map) a body is in.
#pragma once

#include "engine/bounds/bounds_manager.h"
#include "engine/util/exception.h"
#include "engine/util/object_id.h"
#include "world/objects/object_manager.h"

#include <memory>
#include <string>

namespace korv {

// No object: an owner, active item or firer that is not there.
inline const ObjectID NO_OBJECT(-1);
// The player, always the level's first object.
inline const ObjectID PLAYER_OBJECT(0);

// The object's component of interface T. Throws "The object " + id + " has no " + T's type name +
// " component" when it has none, and "Invalid object ID: " + id when there is no such object.
template <typename T> std::shared_ptr<T> required_component(const ObjectManager& manager, ObjectID id) {
  std::shared_ptr<T> component = manager.get_component<T>(id);
  if (!component) {
    throw Exception("The object " + std::to_string(id.value()) + " has no " + T::static_type_name() + " component");
  }
  return component;
}

// The manager's bounds; throws "The object manager has no bounds manager" when it was made without.
inline const BoundsManager& bounds_manager_of(const ObjectManager& manager) {
  if (!manager.bounds_manager()) throw Exception("The object manager has no bounds manager");
  return *manager.bounds_manager();
}

// The index of the bounds, which is also the index of the collision map, that the body's bounds
// group and posture name; the body is anything with both (a simulation component, a physics body).
template <typename Body> int bounds_index(const BoundsManager& boundsManager, const Body& body) {
  return boundsManager.lookup_bounds_index(body.bounds_group(), body.posture());
}

// The bounds the body is in now.
template <typename Body>
const std::shared_ptr<Bounds>& body_bounds(const BoundsManager& boundsManager, const Body& body) {
  return boundsManager.bounds(bounds_index(boundsManager, body));
}

} // namespace korv
