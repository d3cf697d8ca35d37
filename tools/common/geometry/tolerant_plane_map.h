// Collections of planes in which near-equal planes (by a PlanePred) share one entry, keyed by the
// first plane inserted, and whose entries are visited in the exact lexicographic order of their
// planes.
#pragma once

#include "engine/util/exception.h"
#include "tools/common/geometry/plane_pred.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korv {

// A map from planes to values where a plane near-equal to a key finds that key's entry. A plane
// near-equal to several keys (near-equality is not transitive) finds the earliest inserted of
// them, so every lookup is well defined whatever the order of the keys. Entries stay in place.
template <typename Value> class TolerantPlaneMap {
public:
  // One key plane and its value.
  struct Entry {
    Plane plane;
    Value value;
  };

  explicit TolerantPlaneMap(const PlanePred& pred)
      : m_pred(pred), m_angleCell(cell_size(pred.angle_tolerance())),
        m_distanceCell(cell_size(pred.distance_tolerance())) {}

  TolerantPlaneMap(const TolerantPlaneMap&) = delete;
  TolerantPlaneMap& operator=(const TolerantPlaneMap&) = delete;

  // The entry whose key is near-equal to the plane, or null.
  Entry* find(const Plane& plane) {
    const std::size_t index = find_index(plane);
    return index == NONE ? nullptr : &m_entries[index];
  }

  // The entry whose key is near-equal to the plane, or a new entry (plane, Value()); the flag is
  // true when the entry is new. Exact ordering needs comparable numbers, which every plane has (a
  // plane's components are finite).
  std::pair<Entry*, bool> insert(const Plane& plane) {
    const std::size_t found = find_index(plane);
    if (found != NONE) return {&m_entries[found], false};
    m_entries.push_back(Entry{plane, Value()});
    Entry* entry = &m_entries.back();
    m_cells[cell_of(plane)].push_back(m_entries.size() - 1);
    m_ordered.insert(entry);
    return {entry, true};
  }

  std::size_t size() const { return m_entries.size(); }

  // The entries in the exact lexicographic order of their key planes.
  std::vector<Entry*> in_order() const { return std::vector<Entry*>(m_ordered.begin(), m_ordered.end()); }

private:
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

  struct CellKey {
    std::int64_t a, b, c, d;
    bool operator==(const CellKey&) const = default;
  };
  struct CellHash {
    std::size_t operator()(const CellKey& k) const {
      std::uint64_t h = 1469598103934665603ull;
      for (const std::int64_t v : {k.a, k.b, k.c, k.d})
        h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211ull;
      return static_cast<std::size_t>(h);
    }
  };
  struct ExactLess {
    bool operator()(const Entry* p, const Entry* q) const { return exact_plane_less(p->plane, q->plane); }
  };

  // Near-equal planes differ by less than the angle tolerance in each normal component (the chord
  // between unit vectors is shorter than their angle) and by less than the distance tolerance in d,
  // so with cells at least that wide they lie in the same or a neighbouring cell. The margin covers
  // rounding in the angle computation.
  static double cell_size(double tolerance) { return std::max(tolerance, 0.0) * (1 + 1e-9) + 1e-6; }

  CellKey cell_of(const Plane& p) const {
    return {quantise(p.a(), m_angleCell), quantise(p.b(), m_angleCell), quantise(p.c(), m_angleCell),
            quantise(p.d(), m_distanceCell)};
  }
  // Far-out values share the outermost cells, which keeps the conversion and the neighbour steps
  // defined; the exact test inside the cells still decides.
  static std::int64_t quantise(double value, double cell) {
    const double q = std::floor(value / cell);
    if (!(q > -4e18)) return static_cast<std::int64_t>(-4e18);
    if (!(q < 4e18)) return static_cast<std::int64_t>(4e18);
    return static_cast<std::int64_t>(q);
  }

  std::size_t find_index(const Plane& plane) const {
    const CellKey centre = cell_of(plane);
    std::size_t best = NONE;
    for (int da = -1; da <= 1; ++da)
      for (int db = -1; db <= 1; ++db)
        for (int dc = -1; dc <= 1; ++dc)
          for (int dd = -1; dd <= 1; ++dd) {
            const auto cell = m_cells.find({centre.a + da, centre.b + db, centre.c + dc, centre.d + dd});
            if (cell == m_cells.end()) continue;
            for (const std::size_t index : cell->second) {
              if (index < best && m_pred.near_equal(m_entries[index].plane, plane)) best = index;
            }
          }
    return best;
  }

  PlanePred m_pred;
  double m_angleCell;
  double m_distanceCell;
  std::deque<Entry> m_entries; // in insertion order; a deque keeps entries in place
  std::unordered_map<CellKey, std::vector<std::size_t>, CellHash> m_cells;
  std::multiset<Entry*, ExactLess> m_ordered; // equal keys (zero tolerances) keep insertion order
};

// A set of planes in which a plane near-equal to a member is not added: the first plane inserted
// of a group of near-equal planes is kept.
class TolerantPlaneSet {
public:
  explicit TolerantPlaneSet(const PlanePred& pred) : m_map(pred) {}

  // True when the plane was added, false when a near-equal member was already there.
  bool insert(const Plane& plane) { return m_map.insert(plane).second; }

  // The member near-equal to the plane, or null.
  const Plane* find(const Plane& plane) {
    const auto* entry = m_map.find(plane);
    return entry ? &entry->plane : nullptr;
  }

  std::size_t size() const { return m_map.size(); }

  // The members in the exact lexicographic order of (a, b, c, d).
  std::vector<Plane> planes() const {
    std::vector<Plane> result;
    result.reserve(m_map.size());
    for (const auto* entry : m_map.in_order())
      result.push_back(entry->plane);
    return result;
  }

private:
  struct Nothing {};
  TolerantPlaneMap<Nothing> m_map;
};

} // namespace korv
