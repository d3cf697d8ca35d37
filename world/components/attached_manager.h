// The object manager a component acts through, refused while the component belongs to no object.
#pragma once

#include "engine/util/exception.h"
#include "world/objects/object_component.h"

#include <string>

namespace korv {

class ObjectManager;

// The component's manager; throws own_type() + " (ObjectID " + id + "): Has no object manager yet"
// before the object manager has filed the component.
inline ObjectManager& attached_manager(const ObjectComponent& component) {
  ObjectManager* manager = component.object_manager();
  if (!manager) {
    throw Exception(component.own_type() + " (ObjectID " + std::to_string(component.object_id().value()) +
                    "): Has no object manager yet");
  }
  return *manager;
}

} // namespace korv
