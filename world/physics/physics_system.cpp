#include "world/physics/physics_system.h"

#include "world/physics/broad_phase.h"
#include "world/physics/narrow_phase.h"

#include "engine/util/exception.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace korv {

std::shared_ptr<int> PhysicsSystem::register_object(const std::shared_ptr<PhysicsObject>& object) {
  const int id = m_idAllocator.allocate();
  auto handle = std::make_shared<int>(id);
  object->set_physics_id(id);
  m_objects[id] = ObjectRecord{handle, object};
  m_forceGenerators[id];
  return handle;
}

void PhysicsSystem::set_contact_resolver(PhysicsMaterial a, PhysicsMaterial b,
                                         const std::shared_ptr<ContactResolver>& resolver) {
  m_contactResolvers.set(a, b, resolver);
}

void PhysicsSystem::update(const std::shared_ptr<BoundsManager>& boundsManager, const std::shared_ptr<OnionTree>& tree,
                           int milliseconds) {
  check_object_handles();
  apply_forces(milliseconds);
  const Contacts contacts = detect_contacts(boundsManager, tree);
  for (const Contacts& group : group_contacts(contacts))
    resolve_contacts(group, tree);
}

void PhysicsSystem::check_object_handles() {
  for (auto it = m_objects.begin(); it != m_objects.end();) {
    if (it->second.handle.expired()) {
      m_idAllocator.deallocate(it->first);
      m_forceGenerators.remove(it->first);
      it = m_objects.erase(it);
    } else {
      ++it;
    }
  }
}

void PhysicsSystem::apply_forces(int milliseconds) {
  // Bodies and generators are both kept in ascending id: they are walked side by side rather than
  // each body's generators being looked up.
  const ForceGeneratorRegistry::Entries& entries = m_forceGenerators.entries();
  auto generators = entries.begin();
  for (const auto& [id, record] : m_objects) {
    PhysicsObject& object = *record.object;
    object.set_force(Vector3d(0, 0, 0));
    while (generators != entries.end() && generators->first < id)
      ++generators;
    // A body without an entry fails as the look-up does.
    const ForceGeneratorRegistry::Generators& own =
        generators != entries.end() && generators->first == id ? generators->second : m_forceGenerators.lookup(id);
    for (const auto& [name, generator] : own)
      generator->update_force(object);
    object.update(milliseconds);
  }
}

PhysicsSystem::Contacts PhysicsSystem::detect_contacts(const std::shared_ptr<BoundsManager>& boundsManager,
                                                       const std::shared_ptr<OnionTree>& tree) {
  // The broad phase's entries share ownership of the bodies only while the step looks at them.
  struct ClearAfterwards {
    PhysicsSystem& system;
    ~ClearAfterwards() {
      system.m_broadPhase.clear();
      system.m_contactBodies.clear();
    }
  } clearAfterwards{*this};

  Contacts contacts;
  for (const auto& [id, record] : m_objects) {
    m_contactBodies.push_back(make_contact_body(*boundsManager, *record.object));
    m_broadPhase.insert(record.object, m_contactBodies.back().box);
  }
  for (const auto& [first, second] : m_broadPhase.index_pairs()) {
    const ContactBody& a = m_contactBodies[first];
    const ContactBody& b = m_contactBodies[second];
    if (!may_touch(a, b)) continue;
    if (auto contact = find_object_object_contact(a, b)) contacts.push_back(std::make_shared<Contact>(*contact));
  }
  if (tree) {
    for (const ContactBody& body : m_contactBodies) {
      if (auto contact = find_object_world_contact(*body.object, body.mapIndex, tree)) {
        contacts.push_back(std::make_shared<Contact>(*contact));
      }
    }
  }
  return contacts;
}

std::vector<PhysicsSystem::Contacts> PhysicsSystem::group_contacts(const Contacts& contacts) {
  if (contacts.empty()) return {};
  return {contacts};
}

void PhysicsSystem::resolve_contacts(const Contacts& group, const std::shared_ptr<OnionTree>& tree) const {
  // A time that is not a number has no place in the order: the sort would be undefined.
  for (const std::shared_ptr<Contact>& contact : group) {
    if (!std::isfinite(contact->time()))
      throw Exception("A contact of physics object " + std::to_string(contact->first_object()->physics_id()) +
                      " (ObjectID " + std::to_string(contact->first_object()->object_id().value()) +
                      ") has a non-finite time");
  }
  // Stable, so that contacts of equal time and kind keep the order they were found in, whatever the
  // standard library's sort does with ties.
  Contacts ordered = group;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const std::shared_ptr<Contact>& x, const std::shared_ptr<Contact>& y) {
                     if (x->time() != y->time()) return x->time() < y->time();
                     return !x->second_object() && y->second_object();
                   });
  for (const std::shared_ptr<Contact>& contact : ordered) {
    if (contact->penetration() < 0) continue;
    const PhysicsMaterial other = contact->second_object() ? contact->second_object()->material() : PM_WORLD;
    if (const auto resolver = m_contactResolvers.lookup(other, contact->first_object()->material())) {
      resolver->resolve(*contact, tree);
    }
  }
}

} // namespace korv
