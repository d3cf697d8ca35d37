// The BSP compiler: builds a tree of empty and solid leaves from convex polygons that face into
// empty space (in front is empty, behind is solid), optionally steered by hint polygons that may
// split empty space but never become leaf contents.
#pragma once

#include "engine/polygons/polygon_geometry.h"
#include "engine/trees/bsp_tree.h"
#include "engine/util/exception.h"
#include "tools/common/geometry/plane_operations.h"
#include "tools/common/geometry/polygon_operations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace korv {

// Builds one BSP tree from geometry and hint polygons; one instance per polygon type.
template <typename Poly> class BSPCompiler {
public:
  // One reference to a polygon in a node's working list.
  struct PolyIndex {
    // Position in the polygons list.
    int index;
    // False once the polygon was found coplanar with a splitter above it.
    bool splitCandidate;
    // Whether the polygon comes from the hint polygons (split pieces inherit it).
    bool isHint;
  };

  // What a leaf made at a place of the recursion becomes.
  enum Solidity {
    SOLIDITY_UNKNOWN = 0, // no splitter above yet
    SOLIDITY_EMPTY = 1,
    SOLIDITY_SOLID = 2,
  };

  using PolyVector = std::vector<std::shared_ptr<Poly>>;
  using PolyIndexList = std::vector<PolyIndex>;
  using NodeList = std::vector<std::shared_ptr<BSPNode>>;

  BSPCompiler(const PolyVector& geometry, const PolyVector& hints, double splitWeight)
      : m_splitWeight(splitWeight), m_polygons(geometry) {
    m_polygons.insert(m_polygons.end(), hints.begin(), hints.end());
    m_planes.reserve(m_polygons.size());
    for (std::size_t i = 0; i < m_polygons.size(); ++i) {
      m_planes.push_back(planes_of(*m_polygons[i]));
      m_polyIndices.push_back({static_cast<int>(i), true, i >= geometry.size()});
    }
  }

  // Builds the tree; runs once, before tree().
  void build_tree() {
    NodeList nodes;
    build_subtree(m_polyIndices, nodes, SOLIDITY_UNKNOWN);
    m_tree = std::make_shared<BSPTree>(std::move(nodes));
  }

  const std::shared_ptr<BSPTree>& tree() const { return m_tree; }

  // Every polygon after splitting, in index order: the geometry, then the hints, then the front
  // pieces of splits in the order they were made.
  const PolyVector& polygons() const { return m_polygons; }

  // Builds the subtree of a working list under the given solidity, appending its nodes to the node
  // list in postorder (front subtree, back subtree, node); returns the subtree's root. Works with
  // an explicit stack, since a convex room makes a chain as deep as its polygon count.
  std::shared_ptr<BSPNode> build_subtree(const PolyIndexList& list, NodeList& nodes, int solidity) {
    struct Frame {
      Frame(PolyIndexList list_, int solidity_) : list(std::move(list_)), solidity(solidity_) {}

      PolyIndexList list;
      int solidity;
      int stage = 0; // 0: not split yet; 1: front subtree under way; 2: back subtree under way; 3: both made
      std::shared_ptr<Plane> splitter;
      PolyIndexList backList;
      int backSolidity = SOLIDITY_UNKNOWN;
      std::shared_ptr<BSPNode> front, back;
    };
    std::vector<Frame> frames;
    frames.emplace_back(list, solidity);

    while (true) {
      Frame& frame = frames.back();
      std::shared_ptr<BSPNode> finished;
      if (frame.stage == 0) {
        std::optional<PolyIndex> split = choose_split_poly(frame.list);
        if (split && frame.solidity == SOLIDITY_SOLID && split->isHint) split.reset();
        if (split) {
          PolyIndexList frontList;
          partition(frame.list, *split, frame.splitter, frontList, frame.backList);
          const int frontSolidity = split->isHint ? frame.solidity : SOLIDITY_EMPTY;
          frame.backSolidity = split->isHint ? frame.solidity : SOLIDITY_SOLID;
          frame.list = PolyIndexList();
          frame.stage = 1;
          frames.emplace_back(std::move(frontList), frontSolidity);
          continue;
        }
        finished = make_leaf(frame.list, nodes, frame.solidity);
      } else {
        finished = std::make_shared<BSPBranch>(static_cast<int>(nodes.size()), frame.front, frame.back, frame.splitter);
        nodes.push_back(finished);
      }

      // Hand the finished subtree to the frame waiting for it.
      frames.pop_back();
      if (frames.empty()) return finished;
      Frame& parent = frames.back();
      if (parent.stage == 1) {
        parent.front = std::move(finished);
        parent.stage = 2;
        Frame back(std::move(parent.backList), parent.backSolidity);
        frames.push_back(std::move(back));
      } else {
        parent.back = std::move(finished);
        parent.stage = 3;
      }
    }
  }

  // The entry whose plane splits the list best: the least |balance| + weight x splits over the
  // other non-hint entries (plus 100000 for a hint), the earliest on ties; nothing when no entry
  // is a split candidate.
  std::optional<PolyIndex> choose_split_poly(const PolyIndexList& list) const {
    double best = 2147483647;
    std::optional<PolyIndex> result;
    int nonHints = 0;
    for (const PolyIndex& entry : list)
      nonHints += entry.isHint ? 0 : 1;

    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i].splitCandidate) continue;
      const PolygonPlanes& candidate = m_planes[list[i].index];
      const double hintCost = list[i].isHint ? 100000 : 0;
      int balance = 0, splits = 0;
      int remaining = nonHints - (list[i].isHint ? 0 : 1);
      bool hopeless = false;
      for (std::size_t j = 0; j < list.size(); ++j) {
        if (j == i || list[j].isHint) continue;
        const int k = list[j].index;
        switch (classify_polygon_against_plane(*m_polygons[k], m_planes[k].undirected, candidate.plane,
                                               candidate.undirected)) {
        case CP_BACK:
          --balance;
          break;
        case CP_FRONT:
          ++balance;
          break;
        case CP_STRADDLE:
          ++splits;
          break;
        default:
          break;
        }
        // Give up on a candidate that can no longer score below the best: the final score is at
        // least the balance that the remaining entries cannot undo plus the splits so far. Rounding
        // is monotonic, so this bound never exceeds the final score and the choice is unchanged.
        --remaining;
        if (m_splitWeight >= 0 && result) {
          const double bound = std::max(std::abs(balance) - remaining, 0) + m_splitWeight * splits + hintCost;
          if (bound >= best) {
            hopeless = true;
            break;
          }
        }
      }
      if (hopeless) continue;
      const double score = std::abs(balance) + m_splitWeight * splits + hintCost;
      if (score < best) {
        best = score;
        result = list[i];
      }
    }
    return result;
  }

private:
  // A polygon's plane and its undirected form, computed once per polygon.
  struct PolygonPlanes {
    Plane plane;
    Plane undirected;
  };

  static PolygonPlanes planes_of(const Poly& polygon) {
    const Plane plane = make_plane(polygon);
    return {plane, make_undirected_plane(plane)};
  }

  // Sorts the entries of a list to the two sides of the splitter's plane, splitting the ones that
  // straddle it: the back piece takes the polygon's place, the front piece is appended.
  void partition(const PolyIndexList& list, const PolyIndex& split, std::shared_ptr<Plane>& splitter,
                 PolyIndexList& frontList, PolyIndexList& backList) {
    const PolygonPlanes planes = m_planes[split.index];
    splitter = std::make_shared<Plane>(planes.plane);
    for (const PolyIndex& entry : list) {
      const Poly& polygon = *m_polygons[entry.index];
      switch (
          classify_polygon_against_plane(polygon, m_planes[entry.index].undirected, planes.plane, planes.undirected)) {
      case CP_BACK:
        backList.push_back(entry);
        break;
      case CP_FRONT:
        frontList.push_back(entry);
        break;
      case CP_COPLANAR: {
        const PolyIndex settled{entry.index, false, entry.isHint};
        if (polygon.normal() * planes.plane.normal() > 0) {
          frontList.push_back(settled);
        } else {
          backList.push_back(settled);
        }
        break;
      }
      default: {
        auto [back, front] = split_polygon(planes.plane, polygon);
        const int k = static_cast<int>(m_polygons.size());
        m_planes[entry.index] = planes_of(*back);
        m_polygons[entry.index] = std::move(back);
        m_planes.push_back(planes_of(*front));
        m_polygons.push_back(std::move(front));
        backList.push_back(entry);
        frontList.push_back({k, entry.splitCandidate, entry.isHint});
        break;
      }
      }
    }
  }

  std::shared_ptr<BSPNode> make_leaf(const PolyIndexList& list, NodeList& nodes, int solidity) const {
    const int nodeIndex = static_cast<int>(nodes.size());
    std::shared_ptr<BSPNode> leaf;
    if (solidity == SOLIDITY_EMPTY) {
      std::vector<int> indices;
      for (const PolyIndex& entry : list) {
        if (!entry.isHint) indices.push_back(entry.index);
      }
      leaf = BSPLeaf::make_empty_leaf(nodeIndex, indices);
    } else if (solidity == SOLIDITY_SOLID) {
      leaf = BSPLeaf::make_solid_leaf(nodeIndex);
    } else {
      throw Exception("Unknown solidity descriptor for leaf");
    }
    nodes.push_back(leaf);
    return leaf;
  }

  double m_splitWeight;
  PolyVector m_polygons;
  std::vector<PolygonPlanes> m_planes; // parallel to m_polygons
  PolyIndexList m_polyIndices;
  std::shared_ptr<BSPTree> m_tree;
};

} // namespace korv
