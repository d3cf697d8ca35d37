/*
 * Supplies the leaf step of the two portal generators: a fragment reaching a non-solid leaf
 * records it as its from-leaf or to-leaf, chosen by its side flag. The onion generator also
 * records the maps in which each leaf is empty. Once both leaves are set, it keeps the portal only
 * if some map is empty on both sides.
 */
#include "tools/common/portals/portal_generators.h"

#include <algorithm>
#include <iterator>

namespace korv {

PortalGenerator::PortalList PortalGenerator::clip_to_leaf(const std::shared_ptr<PortalPolygon>& portal,
                                                          const BSPLeaf& leaf, int flag) {
  if (leaf.is_solid()) return {};
  if (flag == PORTAL_TO_FROM_LEAF) {
    portal->auxiliary_data().fromLeaf = leaf.leaf_index();
  } else if (flag == PORTAL_TO_TO_LEAF) {
    portal->auxiliary_data().toLeaf = leaf.leaf_index();
  } else {
    // A fragment still flagged PORTAL_PLANE_NOT_MET has no side of its own plane, so it yields no
    // portal.
    return {};
  }
  return {portal};
}

std::set<int> OnionPortalGenerator::determine_empty_maps(const OnionLeaf& leaf) {
  std::set<int> maps;
  for (std::size_t i = 0; i < leaf.solidity().size(); ++i) {
    if (!leaf.solidity()[i]) maps.insert(static_cast<int>(i));
  }
  return maps;
}

OnionPortalGenerator::PortalList OnionPortalGenerator::clip_to_leaf(const std::shared_ptr<OnionPortalPolygon>& portal,
                                                                    const OnionLeaf& leaf, int flag) {
  if (leaf.solidity().all()) return {};
  OnionPortalInfo& info = portal->auxiliary_data();
  if (flag == PORTAL_TO_FROM_LEAF) {
    info.fromLeaf = leaf.leaf_index();
    info.fromMaps = determine_empty_maps(leaf);
  } else if (flag == PORTAL_TO_TO_LEAF) {
    info.toLeaf = leaf.leaf_index();
    info.toMaps = determine_empty_maps(leaf);
  } else {
    return {};
  }
  // Both leaves are set only on the to-leaf pass; fromMaps {0, 2} and toMaps {1, 2} give maps {2},
  // while an empty intersection drops the portal.
  if (info.fromLeaf != -1 && info.toLeaf != -1) {
    std::set_intersection(info.fromMaps.begin(), info.fromMaps.end(), info.toMaps.begin(), info.toMaps.end(),
                          std::inserter(info.maps, info.maps.end()));
    if (info.maps.empty()) return {};
  }
  return {portal};
}

} // namespace korv
