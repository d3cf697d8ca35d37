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
#include <bit>
#include <cmath>
#include <cstdint>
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
      // The counts of the list's candidate planes, as far as known; those of the back list.
      ScoreTable scores, backScores;
    };
    std::vector<Frame> frames;
    frames.emplace_back(list, solidity);

    while (true) {
      Frame& frame = frames.back();
      std::shared_ptr<BSPNode> finished;
      if (frame.stage == 0) {
        std::optional<PolyIndex> split = choose_split_poly(frame.list, frame.scores);
        if (split && frame.solidity == SOLIDITY_SOLID && split->isHint) split.reset();
        if (split) {
          PolyIndexList frontList;
          ScoreTable frontScores;
          partition(frame.list, *split, frame.splitter, frontList, frame.backList, frame.scores, frontScores,
                    frame.backScores);
          const int frontSolidity = split->isHint ? frame.solidity : SOLIDITY_EMPTY;
          frame.backSolidity = split->isHint ? frame.solidity : SOLIDITY_SOLID;
          frame.list = PolyIndexList();
          frame.scores = ScoreTable();
          frame.stage = 1;
          frames.emplace_back(std::move(frontList), frontSolidity);
          frames.back().scores = std::move(frontScores);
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
        back.scores = std::move(parent.backScores);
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
    ScoreTable scores;
    return choose_split_poly(list, scores);
  }

private:
  // The balance and splits of the non-hint entries of a list against a plane.
  struct PlaneCounts {
    int balance = 0;
    int splits = 0;
  };

  // A plane's exact values: candidates whose planes are equal score the same (each classifies the
  // other as coplanar, and every other entry the same way), so a plane is scored once per list.
  struct PlaneKey {
    double a, b, c, d;
    explicit PlaneKey(const Plane& p) : a(p.a()), b(p.b()), c(p.c()), d(p.d()) {}
    bool operator==(const PlaneKey&) const = default;
  };
  struct PlaneKeyHash {
    std::size_t operator()(const PlaneKey& k) const {
      std::uint64_t h = 1469598103934665603ull;
      for (const double v : {k.a, k.b, k.c, k.d}) {
        // Adding 0 makes -0 into +0, so that equal values hash alike.
        h = (h ^ std::bit_cast<std::uint64_t>(v + 0.0)) * 1099511628211ull;
        h ^= h >> 29;
      }
      return static_cast<std::size_t>(h);
    }
  };
  struct PlaneScore {
    Plane plane;
    Plane undirected;
    PlaneCounts counts;
    // False when the counting stopped early, the plane being unable to score below the best.
    bool complete = true;
  };
  // The scores of a list's planes by exact plane, in a flat table (one is made for every list).
  class ScoreTable {
  public:
    std::size_t size() const { return m_scores.size(); }

    // The score of the plane, or null.
    const PlaneScore* find(const PlaneKey& key) const {
      if (m_slots.empty()) return nullptr;
      for (std::size_t slot = PlaneKeyHash()(key) & m_mask;; slot = (slot + 1) & m_mask) {
        const int index = m_slots[slot];
        if (index < 0) return nullptr;
        if (m_keys[static_cast<std::size_t>(index)] == key) return &m_scores[static_cast<std::size_t>(index)];
      }
    }

    // The score of the plane, or a new one made from the value given; true when new. The
    // reference holds until the next insertion.
    std::pair<PlaneScore&, bool> insert(const PlaneKey& key, const PlaneScore& value) {
      if (2 * (m_scores.size() + 1) > m_slots.size()) grow();
      std::size_t slot = PlaneKeyHash()(key) & m_mask;
      for (;; slot = (slot + 1) & m_mask) {
        const int index = m_slots[slot];
        if (index < 0) break;
        if (m_keys[static_cast<std::size_t>(index)] == key) return {m_scores[static_cast<std::size_t>(index)], false};
      }
      m_slots[slot] = static_cast<int>(m_scores.size());
      m_keys.push_back(key);
      m_scores.push_back(value);
      return {m_scores.back(), true};
    }

    // Room for the number of planes given without growing.
    void reserve(std::size_t planes) {
      m_keys.reserve(planes);
      m_scores.reserve(planes);
      std::size_t slots = 16;
      while (slots < 2 * planes)
        slots *= 2;
      if (slots > m_slots.size()) rehash(slots);
    }

  private:
    void grow() { rehash(std::max<std::size_t>(16, 2 * m_slots.size())); }

    void rehash(std::size_t slots) {
      m_slots.assign(slots, -1);
      m_mask = slots - 1;
      for (std::size_t index = 0; index < m_keys.size(); ++index) {
        std::size_t slot = PlaneKeyHash()(m_keys[index]) & m_mask;
        while (m_slots[slot] >= 0)
          slot = (slot + 1) & m_mask;
        m_slots[slot] = static_cast<int>(index);
      }
    }

    std::vector<PlaneKey> m_keys;
    std::vector<PlaneScore> m_scores;
    std::vector<int> m_slots; // indices into m_keys, -1 where free; a power of two long
    std::size_t m_mask = 0;
  };

  // A polygon that a list loses or gains, with its undirected plane.
  struct Counted {
    std::shared_ptr<Poly> polygon;
    Plane undirected;
  };

  // The side of one polygon against a plane, as it counts in a score.
  static void count_side(PlaneCounts& counts, const Poly& polygon, const Plane& undirectedPolygonPlane,
                         const Plane& plane, const Plane& undirectedPlane, int sign) {
    switch (classify_polygon_against_plane(polygon, undirectedPolygonPlane, plane, undirectedPlane)) {
    case CP_BACK:
      counts.balance -= sign;
      break;
    case CP_FRONT:
      counts.balance += sign;
      break;
    case CP_STRADDLE:
      counts.splits += sign;
      break;
    default:
      break;
    }
  }

  // choose_split_poly with the counts of the list's candidate planes as far as they are known
  // (planes missing are counted here). A candidate's own polygon is coplanar with its plane, so
  // counting it changes nothing.
  std::optional<PolyIndex> choose_split_poly(const PolyIndexList& list, ScoreTable& scores) const {
    double best = 2147483647;
    std::optional<PolyIndex> result;
    int nonHints = 0;
    for (const PolyIndex& entry : list)
      nonHints += entry.isHint ? 0 : 1;
    scores.reserve(list.size());

    for (const PolyIndex& entry : list) {
      if (!entry.splitCandidate) continue;
      const PolygonPlanes& candidate = m_planes[entry.index];
      const double hintCost = entry.isHint ? 100000 : 0;
      auto [score, added] =
          scores.insert(PlaneKey(candidate.plane), PlaneScore{candidate.plane, candidate.undirected, {}, true});
      if (added) {
        PlaneCounts& counts = score.counts;
        int remaining = nonHints;
        for (const PolyIndex& other : list) {
          if (other.isHint) continue;
          count_side(counts, *m_polygons[other.index], m_planes[other.index].undirected, score.plane, score.undirected,
                     1);
          // Give up on a plane that can no longer score below the best, whichever candidate has
          // it: the final score is at least the balance that the remaining entries cannot undo
          // plus the splits so far. Rounding is monotonic, so this bound never exceeds the final
          // score and the choice is unchanged; the best only falls, so the plane stays unable to
          // win in this list.
          --remaining;
          if (remaining > 0 && m_splitWeight >= 0 && result) {
            const double bound = std::max(std::abs(counts.balance) - remaining, 0) + m_splitWeight * counts.splits;
            if (bound >= best) {
              score.complete = false;
              break;
            }
          }
        }
      }
      if (!score.complete) continue;
      const double value = std::abs(score.counts.balance) + m_splitWeight * score.counts.splits + hintCost;
      if (value < best) {
        best = value;
        result = entry;
      }
    }
    return result;
  }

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
  // straddle it: the back piece takes the polygon's place, the front piece is appended. The counts
  // of the list's planes are carried to the two lists: a polygon's side of a plane does not change
  // unless it was split, so a plane's counts change only by the entries a list loses and gains.
  void partition(const PolyIndexList& list, const PolyIndex& split, std::shared_ptr<Plane>& splitter,
                 PolyIndexList& frontList, PolyIndexList& backList, const ScoreTable& scores, ScoreTable& frontScores,
                 ScoreTable& backScores) {
    const PolygonPlanes planes = m_planes[split.index];
    splitter = std::make_shared<Plane>(planes.plane);
    // The non-hint polygons each list loses (a split polygon is lost by both) and gains (pieces).
    std::vector<Counted> frontLost, backLost, frontGained, backGained;
    const auto counted = [this](int index) { return Counted{m_polygons[index], m_planes[index].undirected}; };
    for (const PolyIndex& entry : list) {
      const Poly& polygon = *m_polygons[entry.index];
      switch (
          classify_polygon_against_plane(polygon, m_planes[entry.index].undirected, planes.plane, planes.undirected)) {
      case CP_BACK:
        backList.push_back(entry);
        if (!entry.isHint) frontLost.push_back(counted(entry.index));
        break;
      case CP_FRONT:
        frontList.push_back(entry);
        if (!entry.isHint) backLost.push_back(counted(entry.index));
        break;
      case CP_COPLANAR: {
        const PolyIndex settled{entry.index, false, entry.isHint};
        if (polygon.normal() * planes.plane.normal() > 0) {
          frontList.push_back(settled);
          if (!entry.isHint) backLost.push_back(counted(entry.index));
        } else {
          backList.push_back(settled);
          if (!entry.isHint) frontLost.push_back(counted(entry.index));
        }
        break;
      }
      default: {
        if (!entry.isHint) {
          frontLost.push_back(counted(entry.index));
          backLost.push_back(counted(entry.index));
        }
        auto [back, front] = split_polygon(planes.plane, polygon);
        const int k = static_cast<int>(m_polygons.size());
        m_planes[entry.index] = planes_of(*back);
        m_polygons[entry.index] = std::move(back);
        m_planes.push_back(planes_of(*front));
        m_polygons.push_back(std::move(front));
        backList.push_back(entry);
        frontList.push_back({k, entry.splitCandidate, entry.isHint});
        if (!entry.isHint) {
          backGained.push_back(counted(entry.index));
          frontGained.push_back(counted(k));
        }
        break;
      }
      }
    }
    carry_scores(scores, frontList, frontLost, frontGained, frontScores);
    carry_scores(scores, backList, backLost, backGained, backScores);
  }

  // The counts of a new list's candidate planes that the old list's counts give, when changing
  // them costs less than counting the new list afresh; the others are counted when needed.
  void carry_scores(const ScoreTable& scores, const PolyIndexList& list, const std::vector<Counted>& lost,
                    const std::vector<Counted>& gained, ScoreTable& carried) const {
    std::size_t nonHints = 0;
    for (const PolyIndex& entry : list)
      nonHints += entry.isHint ? 0 : 1;
    if (4 * (lost.size() + gained.size()) >= nonHints) return;
    carried.reserve(list.size());
    for (const PolyIndex& entry : list) {
      if (!entry.splitCandidate) continue;
      const PlaneKey key(m_planes[entry.index].plane);
      if (carried.find(key)) continue;
      const PlaneScore* old = scores.find(key);
      if (!old || !old->complete) continue;
      PlaneScore score = *old;
      for (const Counted& c : lost)
        count_side(score.counts, *c.polygon, c.undirected, score.plane, score.undirected, -1);
      for (const Counted& c : gained)
        count_side(score.counts, *c.polygon, c.undirected, score.plane, score.undirected, 1);
      carried.insert(key, score);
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
