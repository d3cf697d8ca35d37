/*
 * Sends a contact to the resolver's object-object or object-world handler, and keeps resolvers in
 * a map keyed by a material pair sorted low to high.
 */
#include "world/physics/contact_resolver.h"

#include <algorithm>

namespace korv {
namespace {

// Sorting the pair makes (a, b) and (b, a) one key: materials 3 and 1 both give {1, 3}.
std::pair<int, int> key(PhysicsMaterial a, PhysicsMaterial b) { return {std::min<int>(a, b), std::max<int>(a, b)}; }

} // namespace

void ContactResolver::resolve(const Contact& contact, const std::shared_ptr<OnionTree>& tree) {
  if (contact.second_object()) {
    resolve_object_object(contact, tree);
  } else {
    resolve_object_world(contact);
  }
}

void ContactResolverRegistry::set(PhysicsMaterial a, PhysicsMaterial b,
                                  const std::shared_ptr<ContactResolver>& resolver) {
  m_resolvers[key(a, b)] = resolver;
}

std::shared_ptr<ContactResolver> ContactResolverRegistry::lookup(PhysicsMaterial a, PhysicsMaterial b) const {
  const auto it = m_resolvers.find(key(a, b));
  return it == m_resolvers.end() ? nullptr : it->second;
}

} // namespace korv
