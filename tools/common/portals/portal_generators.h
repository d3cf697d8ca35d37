// The two portal generators: between the empty leaves of a BSP tree, and between the leaves of an
// onion tree with the maps in which each portal is open.
#pragma once

#include "engine/trees/bsp_tree.h"
#include "engine/trees/onion_tree.h"
#include "tools/common/geometry/tool_polygons.h"
#include "tools/common/portals/portal_generator.h"

#include <set>

namespace korv {

// Portals of a BSP tree: a fragment survives an empty leaf and takes its leaf number.
class PortalGenerator : public BasePortalGenerator<PortalPolygon, BSPTree> {
protected:
  PortalList clip_to_leaf(const std::shared_ptr<PortalPolygon>& portal, const BSPLeaf& leaf, int flag) override;
  bool may_keep_fragments(const BSPLeaf& leaf) const override { return !leaf.is_solid(); }
};

// Portals of an onion tree: a fragment survives a leaf that is empty in some map, and a portal
// whose two leaves are empty in no common map is dropped.
class OnionPortalGenerator : public BasePortalGenerator<OnionPortalPolygon, OnionTree> {
public:
  // The maps in which the leaf is empty, ascending.
  static std::set<int> determine_empty_maps(const OnionLeaf& leaf);

protected:
  PortalList clip_to_leaf(const std::shared_ptr<OnionPortalPolygon>& portal, const OnionLeaf& leaf, int flag) override;
  bool may_keep_fragments(const OnionLeaf& leaf) const override { return !leaf.solidity().all(); }
};

} // namespace korv
