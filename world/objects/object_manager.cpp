/*
 * Keeps the objects of a level as a map from id to group-keyed components, and carries out their
 * creation, destruction and messages. An object is built from a specification whose components are
 * all instantiated before an id is taken. Creation and destruction can also be deferred through
 * queues that the caller flushes. Destruction takes two turns for each object: first a
 * predestroyed message, then removal of its listening, a destroyed message and erasure. Messages
 * that name no object go to every component; any other message goes through the listener table to
 * the components listening to the named objects.
 */
#include "world/objects/object_manager.h"

#include "engine/util/exception.h"
#include "world/objects/contact_resolvers.h"
#include "world/objects/interfaces/icmp_activatable.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/interfaces/icmp_movement.h"
#include "world/objects/interfaces/icmp_render.h"
#include "world/objects/interfaces/icmp_yoke.h"
#include "world/objects/object_lookup.h"
#include "world/physics/physics_system.h"

#include <set>
#include <string>
#include <utility>

namespace korv {

ObjectManager::ObjectManager(std::shared_ptr<ASXEngine> scriptEngine, const Archetypes& archetypes,
                             std::shared_ptr<BoundsManager> boundsManager,
                             const ComponentPropertyTypes& componentPropertyTypes,
                             std::shared_ptr<ModelManager> modelManager, std::shared_ptr<SpriteManager> spriteManager)
    : m_scriptEngine(std::move(scriptEngine)), m_archetypes(archetypes), m_boundsManager(std::move(boundsManager)),
      m_componentPropertyTypes(componentPropertyTypes), m_modelManager(std::move(modelManager)),
      m_physicsSystem(std::make_shared<PhysicsSystem>()), m_spriteManager(std::move(spriteManager)) {
  m_physicsSystem->set_contact_resolver(PM_CHARACTER, PM_BULLET,
                                        std::make_shared<ProjectileDamageContactResolver>(PM_BULLET, this));
  m_physicsSystem->set_contact_resolver(PM_WORLD, PM_BULLET,
                                        std::make_shared<AbsorbProjectileContactResolver>(PM_BULLET, this));
  m_physicsSystem->set_contact_resolver(PM_CHARACTER, PM_CHARACTER, std::make_shared<BounceContactResolver>(0.1));
  m_physicsSystem->set_contact_resolver(PM_WORLD, PM_CHARACTER, std::make_shared<BounceContactResolver>(0));
  m_physicsSystem->set_contact_resolver(PM_WORLD, PM_ITEM, std::make_shared<BounceContactResolver>(0));
  register_groups();
}

ObjectManager::~ObjectManager() {
  // Simulation components point into the physics system's bodies and are
  // released here, while the physics system (declared after the objects) still
  // exists.
  m_creationQueue.clear();
  m_objects.clear();
}

const ObjectSpecification& ObjectManager::get_archetype(const std::string& name) const {
  const auto it = m_archetypes.find(name);
  if (it == m_archetypes.end()) throw Exception("No such archetype: " + name);
  return it->second;
}

std::shared_ptr<IObjectComponent> ObjectManager::get_component(ObjectID id, const std::string& group) const {
  const auto object = m_objects.find(id);
  // An unknown id throws, but a known object without the group yields null, so callers can tell a
  // missing object from a missing component.
  if (object == m_objects.end()) throw Exception("Invalid object ID: " + std::to_string(id.value()));
  const auto component = object->second.find(group);
  return component == object->second.end() ? nullptr : component->second;
}

std::vector<ObjectID> ObjectManager::object_ids() const {
  std::vector<ObjectID> ids;
  ids.reserve(m_objects.size());
  for (const auto& entry : m_objects)
    ids.push_back(entry.first);
  return ids;
}

void ObjectManager::register_group(const std::string& name, GroupPredicate predicate) {
  m_groups[name] = std::move(predicate);
}

std::vector<ObjectID> ObjectManager::group(const std::string& name) const {
  const auto it = m_groups.find(name);
  if (it == m_groups.end()) throw Exception("No such object group: " + name);
  std::vector<ObjectID> ids;
  for (const auto& [id, components] : m_objects) {
    // Each predicate gets the manager so it can look up components; a predicate that throws aborts
    // the whole listing.
    if (it->second(id, this)) ids.push_back(id);
  }
  return ids;
}

bool ObjectManager::is_owned(ObjectID id) const {
  const auto ownable = get_component<ICmpOwnable>(id);
  // An object with no ownable component counts as unowned.
  return ownable && ownable->owner() != NO_OBJECT;
}

void ObjectManager::register_groups() {
  // An owned object (an item held in an inventory) is drawn, animated and used
  // through its owner.
  const auto unowned_with = [](auto component) {
    // Wraps a component test so that every group also leaves out owned objects; the ownership
    // check runs first, so owned objects never reach the component test.
    return [component](const ObjectID& id, const ObjectManager* manager) {
      return !manager->is_owned(id) && component(id, manager);
    };
  };
  register_group("Activatables", unowned_with([](const ObjectID& id, const ObjectManager* manager) {
                   return manager->get_component<ICmpActivatable>(id) != nullptr;
                 }));
  register_group("Animatables", unowned_with([](const ObjectID& id, const ObjectManager* manager) {
                   return manager->get_component<ICmpModelRender>(id) != nullptr;
                 }));
  register_group("Moveables", unowned_with([](const ObjectID& id, const ObjectManager* manager) {
                   return manager->get_component<ICmpMovement>(id) != nullptr;
                 }));
  register_group("Renderables", unowned_with([](const ObjectID& id, const ObjectManager* manager) {
                   return manager->get_component<ICmpRender>(id) != nullptr;
                 }));
  register_group("Yokeables", unowned_with([](const ObjectID& id, const ObjectManager* manager) {
                   return manager->get_component<ICmpYoke>(id) != nullptr;
                 }));
}

ObjectID ObjectManager::create_object(const ObjectSpecification& spec) {
  // A loader failure leaves everything as it was: no id is taken before all
  // components exist.
  const std::vector<std::shared_ptr<IObjectComponent>> components = spec.instantiate();

  // Ids are returned to the allocator when objects are destroyed, so an id may name a different
  // object later.
  const ObjectID id(m_idAllocator.allocate());
  // operator[] creates the object's empty map, so a spec with no components still yields an
  // existing object.
  ComponentMap& filed = m_objects[id];
  for (const auto& component : components) {
    // Only components deriving from ObjectComponent are given their id; every component is given
    // the manager.
    if (auto* base = dynamic_cast<ObjectComponent*>(component.get())) base->set_object_id(id);
    component->set_object_manager(this);
    // A later component of the same group replaces the earlier one in the map.
    filed[component->group_type()] = component;
  }
  // A separate pass, so each component's dependency check and listening registration run with all
  // of its object's components already filed.
  for (const auto& component : components) {
    component->check_dependencies();
    component->register_listening();
  }
  return id;
}

void ObjectManager::queue_for_creation(const ObjectSpecification& spec) { m_creationQueue.push_back(spec); }

void ObjectManager::flush_creation_queue() {
  while (!m_creationQueue.empty()) {
    // A copy: creating the object may queue further specs.
    const ObjectSpecification spec = m_creationQueue.front();
    create_object(spec);
    // Popped only after creation succeeds: if create_object throws, the spec stays at the front
    // and the next flush tries it again.
    m_creationQueue.pop_front();
  }
}

// Roots get priority 0 and each child one more than its parent. For example, parent 0, child 1 and
// grandchild 2 come out grandchild first.
void ObjectManager::queue_for_destruction(ObjectID id) { m_destructionQueue.push(id, 0, false); }

void ObjectManager::queue_child_destruction(ObjectID parent, ObjectID child) {
  if (!m_destructionQueue.contains(parent)) {
    throw Exception("Cannot queue the child " + std::to_string(child.value()) + " of object " +
                    std::to_string(parent.value()) + ", which is not queued for destruction");
  }
  m_destructionQueue.push(child, m_destructionQueue.entry(parent).priority + 1, false);
}

void ObjectManager::flush_destruction_queue() {
  while (!m_destructionQueue.empty()) {
    // Only the id is kept: the handlers of the messages below may push entries
    // and move the heap.
    const ObjectID id = m_destructionQueue.top().id;
    // An object reaches the top twice. The first time it is marked and announced, and it stays
    // queued so that handlers can queue its children above it. It is destroyed the next time it is
    // on top.
    if (!m_destructionQueue.top().predestroyed) {
      m_destructionQueue.set_top_predestroyed();
      post_message(std::make_shared<MsgObjectPredestroyed>(id));
    } else {
      destroy_queued_object(id);
      m_destructionQueue.erase(id);
    }
  }
}

void ObjectManager::destroy_queued_object(ObjectID id) {
  // The object's own listening goes before the destroyed message is posted. Listeners of the
  // object still receive that message, and only afterwards are their entries removed.
  m_listenerTable.remove_by_listener(id);
  post_message(std::make_shared<MsgObjectDestroyed>(id));
  m_listenerTable.remove_by_target(id);
  m_objects.erase(id);
  m_idAllocator.deallocate(id.value());
}

void ObjectManager::post_message(const std::shared_ptr<Message>& message) {
  const std::set<ObjectID> targets = message->referenced_objects();
  if (targets.empty()) {
    // A snapshot: handlers may create or destroy objects while the message goes
    // round.
    std::vector<std::shared_ptr<IObjectComponent>> receivers;
    for (const auto& [id, components] : m_objects) {
      for (const auto& [group, component] : components)
        receivers.push_back(component);
    }
    for (const auto& receiver : receivers)
      message->dispatch(receiver.get());
    return;
  }

  // The set merges the listeners of all targets, so a component listening to several of them is
  // dispatched once, in ascending (id, group) order.
  std::set<std::pair<ObjectID, std::string>> listeners;
  for (const ObjectID target : targets) {
    for (auto& listener : m_listenerTable.listeners_of(target))
      listeners.insert(std::move(listener));
  }
  for (const auto& [listener, group] : listeners) {
    // A listener whose object has no component in that group is skipped; an id that names no
    // object makes get_component throw.
    const std::shared_ptr<IObjectComponent> component = get_component(listener, group);
    if (component) message->dispatch(component.get());
  }
}

} // namespace korv
