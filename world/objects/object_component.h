// What every component of a game object is: its group and type, its saved state, its dependency
// check and listener registration, and its link to the object and the object manager.
#pragma once

#include "engine/util/object_id.h"
#include "engine/util/properties.h"
#include "world/objects/messages.h"

#include <memory>
#include <string>

namespace korv {

class ObjectManager;

// The component interface; an object holds at most one component per group.
class IObjectComponent : public virtual MessageHandlerBase {
public:
  // The component's group, under which its object files it.
  virtual std::string group_type() const = 0;
  // The component's type name, the key its loader is registered under.
  virtual std::string own_type() const = 0;
  // The component's state under the property names its loader reads.
  virtual Properties save() const = 0;
  // Throws when a component the object needs is missing; called once all are filed.
  virtual void check_dependencies() {}
  // Adds the component's listener-table entries.
  virtual void register_listening() {}
  virtual void set_object_manager(ObjectManager* objectManager) = 0;
};

// The base of every component: the id of its object and the manager that holds it.
class ObjectComponent : public IObjectComponent {
public:
  // -1 from construction until the object is created.
  ObjectID object_id() const { return m_objectID; }
  void set_object_id(ObjectID objectID) { m_objectID = objectID; }

  ObjectManager* object_manager() const { return m_objectManager; }
  void set_object_manager(ObjectManager* objectManager) override { m_objectManager = objectManager; }

protected:
  // Throws own_type() + " (ObjectID " + id + "): Requires " + T's type name + " component" when
  // the object has no component of interface T.
  template <typename T> void check_dependency() const {
    if (!std::dynamic_pointer_cast<T>(own_component_in_group(T::static_group_type()))) {
      throw_missing_dependency(T::static_type_name());
    }
  }

  // Adds and removes the entry {own object, own group, target} of the manager's listener table.
  void add_listener(ObjectManager* manager, ObjectID target) const;
  void remove_listener(ObjectManager* manager, ObjectID target) const;

private:
  // The own object's component in the group; null when there is none (or no manager yet).
  std::shared_ptr<IObjectComponent> own_component_in_group(const std::string& group) const;
  [[noreturn]] void throw_missing_dependency(const std::string& typeName) const;

  ObjectID m_objectID;
  ObjectManager* m_objectManager = nullptr;
};

} // namespace korv
