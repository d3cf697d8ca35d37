// What happens when bodies touch: a resolver per pair of materials.
#pragma once

#include "engine/physics_material.h"
#include "engine/trees/onion_tree.h"
#include "world/physics/contact.h"

#include <map>
#include <memory>
#include <utility>

namespace korv {

// Handles the contacts of one pair of materials.
class ContactResolver {
public:
  virtual ~ContactResolver() = default;

  // A contact between two bodies; the tree limits where they may be pushed (it may be null).
  virtual void resolve_object_object(const Contact& contact, const std::shared_ptr<OnionTree>& tree) = 0;
  // A contact between the first object and the world.
  virtual void resolve_object_world(const Contact& contact) = 0;
  // The object-object operation when the contact has a second object, else the world one.
  virtual void resolve(const Contact& contact, const std::shared_ptr<OnionTree>& tree);
};

// The resolver of each unordered pair of materials; a pair without one is ignored, so its bodies
// pass through each other.
class ContactResolverRegistry {
public:
  // Enters the resolver for the pair, replacing an earlier one; the order of a and b is irrelevant.
  void set(PhysicsMaterial a, PhysicsMaterial b, const std::shared_ptr<ContactResolver>& resolver);
  // The pair's resolver, or null.
  std::shared_ptr<ContactResolver> lookup(PhysicsMaterial a, PhysicsMaterial b) const;

private:
  std::map<std::pair<int, int>, std::shared_ptr<ContactResolver>> m_resolvers;
};

} // namespace korv
