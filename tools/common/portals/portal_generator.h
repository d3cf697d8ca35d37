// Portal generation: the convex polygons in the splitting planes of a tree through which one leaf
// sees into a neighbouring leaf. One generator template serves BSP trees and onion trees; only
// what happens when a portal fragment reaches a leaf differs.
#pragma once

#include "engine/polygons/polygon_geometry.h"
#include "engine/util/exception.h"
#include "tools/common/geometry/plane_operations.h"
#include "tools/common/geometry/plane_pred.h"
#include "tools/common/geometry/polygon_operations.h"
#include "tools/common/geometry/tolerant_plane_map.h"
#include "tools/common/portals/portal_info_flip.h"

#include <list>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace korv {

// Side flags of a portal fragment on its way down the tree.
enum PortalSide {
  PORTAL_TO_FROM_LEAF = 0,  // on its way to the leaf behind it
  PORTAL_TO_TO_LEAF = 2,    // on its way to the leaf in front of it
  PORTAL_PLANE_NOT_MET = 3, // has not yet met the splitter in whose plane it lies
};

// Portal planes closer than 0.5 degrees (pi taken as 3.141592654) and 0.001 count as one.
inline const PlanePred PORTAL_PLANE_PRED(0.008726646261111111, 0.001);

// Generates the portals of a tree; the concrete generator decides what survives a leaf.
template <typename Poly, typename Tree> class BasePortalGenerator {
public:
  using PortalList = std::list<std::shared_ptr<Poly>>;
  using Node = std::remove_cvref_t<decltype(*std::declval<const Tree&>().root())>;
  using Leaf = std::remove_cvref_t<std::remove_pointer_t<decltype(std::declval<const Node&>().as_leaf())>>;

  BasePortalGenerator() = default;
  virtual ~BasePortalGenerator() = default;

  // Every portal of the tree, each followed by its reversed twin.
  std::shared_ptr<PortalList> generate_portals(const Tree& tree) {
    const std::vector<OpenSubtree> open = find_open_subtrees(tree);
    auto portals = std::make_shared<PortalList>();
    for (const Plane& plane : find_unique_planes(collect_split_planes(tree))) {
      portals->splice(portals->end(), clip(make_initial_portal(plane), tree.root().get(), PORTAL_PLANE_NOT_MET, &open));
    }
    for (auto it = portals->begin(); it != portals->end(); ++it) {
      std::shared_ptr<Poly> twin = flipped_winding(**it);
      twin->auxiliary_data() = flip_portal_info((*it)->auxiliary_data());
      it = portals->insert(std::next(it), std::move(twin));
    }
    return portals;
  }

  // The splitter of every branch in preorder (a branch, then its left subtree, then its right).
  std::vector<Plane> collect_split_planes(const Tree& tree) const {
    std::vector<Plane> planes;
    collect_subtree_split_planes(tree.root().get(), planes);
    return planes;
  }

  void collect_subtree_split_planes(const Node* node, std::vector<Plane>& planes) const {
    // An explicit stack: a chain of branches may be as deep as the level has polygons.
    std::vector<const Node*> pending{node};
    while (!pending.empty()) {
      const Node* current = pending.back();
      pending.pop_back();
      if (const auto* branch = current->as_branch()) {
        planes.push_back(*branch->splitter());
        pending.push_back(branch->right().get());
        pending.push_back(branch->left().get());
      }
    }
  }

  // The undirected forms of the planes with near-equal ones merged (the first inserted is kept), in
  // the exact lexicographic order of (a, b, c, d).
  std::vector<Plane> find_unique_planes(const std::vector<Plane>& planes) const {
    TolerantPlaneSet unique(PORTAL_PLANE_PRED);
    for (const Plane& plane : planes)
      unique.insert(make_undirected_plane(plane));
    return unique.planes();
  }

  // The square of half-size 1000000 in the plane, facing along its normal, with no leaves set.
  std::shared_ptr<Poly> make_initial_portal(const Plane& plane) const {
    return make_plane_polygon<Poly>(plane, typename Poly::AuxDataType());
  }

  // The fragments of the portal that survive the whole tree.
  PortalList clip_to_tree(const std::shared_ptr<Poly>& portal, const Tree& tree) {
    const std::vector<OpenSubtree> open = find_open_subtrees(tree);
    return clip(portal, tree.root().get(), PORTAL_PLANE_NOT_MET, &open);
  }

  // The fragments of the portal that survive the subtree. A fragment meeting its own plane first
  // goes down the side behind it (to find its from-leaf), then each surviving piece goes down the
  // side in front of it (to find its to-leaf). Works with an explicit stack in the order the
  // recursive description gives, since trees may be as deep as the level has polygons.
  PortalList clip_to_subtree(const std::shared_ptr<Poly>& portal, const Node* node, int flag) {
    return clip(portal, node, flag, nullptr);
  }

protected:
  // The fragments of the portal that survive reaching the leaf with the side flag given.
  virtual PortalList clip_to_leaf(const std::shared_ptr<Poly>& portal, const Leaf& leaf, int flag) = 0;

  // False when clip_to_leaf keeps no fragment that reaches the leaf, whatever its flag.
  virtual bool may_keep_fragments(const Leaf& leaf) const = 0;

private:
  // What a subtree offers a fragment: a leaf that may keep it, and a branch with such leaves on
  // both sides (where a fragment meeting its plane could become a portal).
  struct OpenSubtree {
    bool keepingLeaf = false;
    bool twoSidedBranch = false;
  };

  // What every node of the tree offers, by node index; children are marked before their parents
  // (an explicit stack: trees may be as deep as the level has polygons).
  std::vector<OpenSubtree> find_open_subtrees(const Tree& tree) const {
    std::vector<OpenSubtree> open(tree.nodes().size());
    const auto of = [&open](const Node* node) -> OpenSubtree& {
      return open.at(static_cast<std::size_t>(node->node_index()));
    };
    std::vector<std::pair<const Node*, bool>> pending{{tree.root().get(), false}};
    while (!pending.empty()) {
      const auto [node, childrenDone] = pending.back();
      pending.pop_back();
      if (const Leaf* leaf = node->as_leaf()) {
        of(node).keepingLeaf = may_keep_fragments(*leaf);
        continue;
      }
      const auto* branch = node->as_branch();
      if (!childrenDone) {
        pending.push_back({node, true});
        pending.push_back({branch->right().get(), false});
        pending.push_back({branch->left().get(), false});
        continue;
      }
      const OpenSubtree left = of(branch->left().get());
      const OpenSubtree right = of(branch->right().get());
      of(node).keepingLeaf = left.keepingLeaf || right.keepingLeaf;
      of(node).twoSidedBranch = (left.keepingLeaf && right.keepingLeaf) || left.twoSidedBranch || right.twoSidedBranch;
    }
    return open;
  }

  // clip_to_subtree. With what the nodes offer (open), a fragment is given up as soon as no leaf
  // it can still reach would keep it: one that has not met its plane needs a branch below with
  // leaves that may keep it on both sides, and one that has, a leaf below that may keep it. The
  // result is the same; without this, every plane's square of a convex room would be split all
  // the way down the room's chain of branches, only to die in its solid leaves.
  PortalList clip(const std::shared_ptr<Poly>& portal, const Node* node, int flag,
                  const std::vector<OpenSubtree>* open) {
    const auto mayYieldPortals = [open](const Node* at, int atFlag) {
      if (!open) return true;
      const OpenSubtree& offered = (*open).at(static_cast<std::size_t>(at->node_index()));
      return atFlag == PORTAL_PLANE_NOT_MET ? offered.twoSidedBranch : offered.keepingLeaf;
    };
    // Where a fragment goes next once it has found its from-leaf.
    struct Continuation {
      const Node* second;
      std::shared_ptr<const Continuation> next;
    };
    struct Task {
      std::shared_ptr<Poly> portal;
      const Node* node;
      int flag;
      std::shared_ptr<const Continuation> continuation;
    };

    PortalList result;
    std::vector<Task> tasks{{portal, node, flag, nullptr}};
    while (!tasks.empty()) {
      Task task = std::move(tasks.back());
      tasks.pop_back();
      if (!mayYieldPortals(task.node, task.flag)) continue;

      if (const Leaf* leaf = task.node->as_leaf()) {
        PortalList survivors = clip_to_leaf(task.portal, *leaf, task.flag);
        if (!task.continuation) {
          result.splice(result.end(), survivors);
          continue;
        }
        // Each survivor continues in order: pushed in reverse so the first is taken next.
        for (auto it = survivors.rbegin(); it != survivors.rend(); ++it) {
          tasks.push_back({*it, task.continuation->second, PORTAL_TO_TO_LEAF, task.continuation->next});
        }
        continue;
      }

      const auto* branch = task.node->as_branch();
      const Plane& splitter = *branch->splitter();
      switch (classify_polygon_against_plane(*task.portal, splitter)) {
      case CP_BACK:
        tasks.push_back({task.portal, branch->right().get(), task.flag, task.continuation});
        break;
      case CP_FRONT:
        tasks.push_back({task.portal, branch->left().get(), task.flag, task.continuation});
        break;
      case CP_STRADDLE: {
        auto [back, front] = split_polygon(splitter, *task.portal);
        tasks.push_back({std::move(back), branch->right().get(), task.flag, task.continuation});
        tasks.push_back({std::move(front), branch->left().get(), task.flag, task.continuation});
        break;
      }
      case CP_COPLANAR: {
        const bool sameFacing = task.portal->normal() * splitter.normal() > 0;
        const Node* first = sameFacing ? branch->right().get() : branch->left().get();
        const Node* second = sameFacing ? branch->left().get() : branch->right().get();
        // What survives the first side must then survive the second.
        if (!mayYieldPortals(second, PORTAL_TO_TO_LEAF)) break;
        auto continuation = std::make_shared<const Continuation>(Continuation{second, task.continuation});
        tasks.push_back({task.portal, first, PORTAL_TO_FROM_LEAF, std::move(continuation)});
        break;
      }
      default:
        throw Exception("This should never happen");
      }
    }
    return result;
  }
};

} // namespace korv
