/*
 * Connects a component to its object manager. Listener entries are stamped with the component's
 * own object and group. Dependency lookups go to the manager by group.
 */
#include "world/objects/object_component.h"

#include "engine/util/exception.h"
#include "world/objects/object_manager.h"

#include <string>

namespace korv {

void ObjectComponent::add_listener(ObjectManager* manager, ObjectID target) const {
  manager->listener_table().add({m_objectID, group_type(), target});
}

void ObjectComponent::remove_listener(ObjectManager* manager, ObjectID target) const {
  manager->listener_table().remove({m_objectID, group_type(), target});
}

std::shared_ptr<IObjectComponent> ObjectComponent::own_component_in_group(const std::string& group) const {
  // Before set_object_manager is called there is nothing to look in, so every check_dependency
  // throws.
  if (!m_objectManager) return nullptr;
  return m_objectManager->get_component(m_objectID, group);
}

void ObjectComponent::throw_missing_dependency(const std::string& typeName) const {
  throw Exception(own_type() + " (ObjectID " + std::to_string(m_objectID.value()) + "): Requires " + typeName +
                  " component");
}

} // namespace korv
