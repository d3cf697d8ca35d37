// The world of one running level: its objects and their components, the object groups, the
// archetypes, the physics system, the queues through which objects are created and destroyed
// between frames, and the listener table through which messages reach components.
#pragma once

#include "engine/bounds/bounds_manager.h"
#include "engine/defs/component_property_types.h"
#include "engine/util/id_allocator.h"
#include "engine/util/object_id.h"
#include "world/objects/archetypes.h"
#include "world/objects/id_priority_queue.h"
#include "world/objects/listener_table.h"
#include "world/objects/messages.h"
#include "world/objects/object_component.h"
#include "world/objects/object_spec.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ASXEngine;

namespace korv {

class ModelManager;
class PhysicsSystem;
class SpriteManager;

class ObjectManager {
public:
  // Whether an object belongs to a group; evaluated afresh at every request.
  using GroupPredicate = std::function<bool(const ObjectID&, const ObjectManager*)>;
  // Group name to component, for one object.
  using ComponentMap = std::map<std::string, std::shared_ptr<IObjectComponent>>;

  // Keeps what it is given, creates the physics system, registers the contact resolvers of the
  // material pairs and the five object groups.
  ObjectManager(std::shared_ptr<ASXEngine> scriptEngine, const Archetypes& archetypes,
                std::shared_ptr<BoundsManager> boundsManager, const ComponentPropertyTypes& componentPropertyTypes,
                std::shared_ptr<ModelManager> modelManager, std::shared_ptr<SpriteManager> spriteManager);
  // Releases the objects before the physics system that their components point into.
  ~ObjectManager();
  // Components and contact resolvers keep pointers to the manager, so it stays where it is.
  ObjectManager(const ObjectManager&) = delete;
  ObjectManager& operator=(const ObjectManager&) = delete;

  const std::shared_ptr<ASXEngine>& script_engine() const { return m_scriptEngine; }
  const std::shared_ptr<BoundsManager>& bounds_manager() const { return m_boundsManager; }
  const ComponentPropertyTypes& component_property_types() const { return m_componentPropertyTypes; }
  const std::shared_ptr<ModelManager>& model_manager() const { return m_modelManager; }
  const std::shared_ptr<PhysicsSystem>& physics_system() const { return m_physicsSystem; }
  const std::shared_ptr<SpriteManager>& sprite_manager() const { return m_spriteManager; }

  // Throws "No such archetype: " + name.
  const ObjectSpecification& get_archetype(const std::string& name) const;

  // The object's component in T's group when it is a T, else null. Throws "Invalid object ID: " +
  // id for an id that names no object.
  template <typename T> std::shared_ptr<T> get_component(ObjectID id) const {
    return std::dynamic_pointer_cast<T>(get_component(id, T::static_group_type()));
  }
  // The object's component in the group, or null; the same message for an unknown id.
  std::shared_ptr<IObjectComponent> get_component(ObjectID id, const std::string& group) const;
  bool object_exists(ObjectID id) const { return m_objects.count(id) != 0; }
  // The ids of every object, ascending.
  std::vector<ObjectID> object_ids() const;

  // Stores the predicate under the name, replacing an earlier one.
  void register_group(const std::string& name, GroupPredicate predicate);
  // The ids, ascending, of the objects in the group; throws "No such object group: " + name.
  std::vector<ObjectID> group(const std::string& name) const;

  // Instantiates the spec's components, files them under a new id, then checks their
  // dependencies and registers their listening. A loader failure changes nothing; a dependency
  // failure leaves the object filed.
  ObjectID create_object(const ObjectSpecification& spec);
  void queue_for_creation(const ObjectSpecification& spec);
  // Creates the queued objects in order, including those queued while it runs.
  void flush_creation_queue();

  // Throws "An element with the specified ID is already in the priority queue" when the object is
  // queued already.
  void queue_for_destruction(ObjectID id);
  // Queues the child to go before the parent (one priority above it). Throws "Cannot queue the
  // child " + child + " of object " + parent + ", which is not queued for destruction".
  void queue_child_destruction(ObjectID parent, ObjectID child);
  bool queued_for_destruction(ObjectID id) const { return m_destructionQueue.contains(id); }
  // Predestroys and destroys the queued objects, highest priority first.
  void flush_destruction_queue();

  // Delivers the message now: to every component when it references no object, else to the
  // components listening to its objects (each once).
  void post_message(const std::shared_ptr<Message>& message);
  ListenerTable& listener_table() { return m_listenerTable; }
  const ListenerTable& listener_table() const { return m_listenerTable; }

private:
  void register_groups();
  bool is_owned(ObjectID id) const;
  void destroy_queued_object(ObjectID id);

  std::shared_ptr<ASXEngine> m_scriptEngine;
  Archetypes m_archetypes;
  std::shared_ptr<BoundsManager> m_boundsManager;
  ComponentPropertyTypes m_componentPropertyTypes;
  std::map<std::string, GroupPredicate> m_groups;
  IDAllocator m_idAllocator;
  std::shared_ptr<ModelManager> m_modelManager;
  std::map<ObjectID, ComponentMap> m_objects;
  std::shared_ptr<PhysicsSystem> m_physicsSystem;
  std::shared_ptr<SpriteManager> m_spriteManager;
  std::deque<ObjectSpecification> m_creationQueue;
  IDPriorityQueue m_destructionQueue;
  ListenerTable m_listenerTable;
};

} // namespace korv
