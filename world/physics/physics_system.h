// The physics of a level: owns the bodies, applies their forces, integrates them, finds their
// contacts with each other and with the onion tree, and hands each contact to the resolver of its
// pair of materials.
#pragma once

#include "engine/bounds/bounds_manager.h"
#include "engine/trees/onion_tree.h"
#include "engine/util/id_allocator.h"
#include "world/physics/broad_phase.h"
#include "world/physics/contact.h"
#include "world/physics/contact_resolver.h"
#include "world/physics/force_generators.h"
#include "world/physics/narrow_phase.h"
#include "world/physics/physics_object.h"

#include <map>
#include <memory>
#include <vector>

namespace korv {

class PhysicsSystem {
public:
  using Contacts = std::vector<std::shared_ptr<Contact>>;

  // The smallest and largest cell sizes of the broad phase's grid.
  static constexpr double MIN_CELL_SIZE = 0.1;
  static constexpr double MAX_CELL_SIZE = 51.2;

  PhysicsSystem() = default;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // Takes the body over and gives it the smallest free physics id. The body stays for as long as
  // somebody holds the returned handle (or a copy); after that it is dropped at the start of the
  // next update.
  std::shared_ptr<int> register_object(const std::shared_ptr<PhysicsObject>& object);

  // Enters the resolver for the unordered pair of materials, replacing an earlier one.
  void set_contact_resolver(PhysicsMaterial a, PhysicsMaterial b, const std::shared_ptr<ContactResolver>& resolver);
  const ContactResolverRegistry& contact_resolvers() const { return m_contactResolvers; }

  ForceGeneratorRegistry& force_generators() { return m_forceGenerators; }

  // One step of the given length: drops the bodies whose handles have gone, applies forces and
  // integrates each body, finds the contacts (the tree may be null: then there are no world
  // contacts) and resolves them.
  void update(const std::shared_ptr<BoundsManager>& boundsManager, const std::shared_ptr<OnionTree>& tree,
              int milliseconds);

  // The contacts of the step just integrated: those of the pairs the broad phase reports, in its
  // order, then the world contact of each body in ascending physics id when there is a tree. Pairs
  // whose swept boxes lie out of each other's reach skip the object-object test, which would find
  // nothing.
  Contacts detect_contacts(const std::shared_ptr<BoundsManager>& boundsManager, const std::shared_ptr<OnionTree>& tree);

  // The groups that are resolved one after another: all contacts in one group, or none at all.
  static std::vector<Contacts> group_contacts(const Contacts& contacts);

  // Handles the contacts in time order (world contacts first among equal times), skipping those
  // whose points have separated by their turn and those whose materials have no resolver.
  void resolve_contacts(const Contacts& group, const std::shared_ptr<OnionTree>& tree) const;

private:
  struct ObjectRecord {
    std::weak_ptr<int> handle;
    std::shared_ptr<PhysicsObject> object;
  };

  void check_object_handles();
  void apply_forces(int milliseconds);

  ContactResolverRegistry m_contactResolvers;
  ForceGeneratorRegistry m_forceGenerators;
  IDAllocator m_idAllocator;
  std::map<int, ObjectRecord> m_objects;
  // Working storage of detect_contacts, kept across steps so that a step does not give its memory
  // back only to take it again in the next: the bodies in ascending physics id with their bounds
  // looked up, and the broad phase filled with them.
  std::vector<ContactBody> m_contactBodies;
  BroadPhase m_broadPhase{nullptr, MIN_CELL_SIZE, MAX_CELL_SIZE};
};

} // namespace korv
