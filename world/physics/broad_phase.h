// The broad phase: a hierarchical grid of cubic cells that finds the pairs of bodies whose swept
// boxes may have met during a step, so that the exact test runs on those pairs only.
#pragma once

#include "engine/bounds/bounds_manager.h"
#include "world/physics/physics_object.h"

#include <compare>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace korv {

// A cell (x, y, z) of a level of size s covers [x s, (x + 1) s) on x and likewise on y and z.
// Indices are 64-bit so that cells far from the origin do not overflow.
struct GridCell {
  std::int64_t x = 0, y = 0, z = 0;

  friend auto operator<=>(const GridCell&, const GridCell&) = default;
};

using PhysicsObjectPair = std::pair<std::shared_ptr<PhysicsObject>, std::shared_ptr<PhysicsObject>>;

// The box that a body's bounds cover on their way from its previous position (its position when it
// has none) to its position.
struct SweptBox {
  Vector3d minimum, maximum;
};

// The swept box of a body whose bounds have the given half extents.
SweptBox swept_box(const PhysicsObject& object, const Vector3d& halfExtents);

// Whether two boxes overlap, touching included. A coordinate that is not a number keeps them
// overlapping: only boxes known to lie apart are apart.
inline bool boxes_overlap(const SweptBox& a, const SweptBox& b) {
  return !(a.maximum.x < b.minimum.x || b.maximum.x < a.minimum.x || a.maximum.y < b.minimum.y ||
           b.maximum.y < a.minimum.y || a.maximum.z < b.minimum.z || b.maximum.z < a.minimum.z);
}

// Filled with every body of a step and read.
//
// Each body has a home level, the finest whose cells are at least as large as its swept box; it
// is filed in the cells its box touches there and, coarsened, in the cells holding those at every
// coarser level. Two bodies pair when, at the coarser of their home levels, the later one is filed
// in a cell that holds the earlier one (at home there, or coarsened up to it).
//
// The physics system keeps one broad phase for all its steps and clears it before each: the cell
// tables, entries and pair lists keep their storage, so a step allocates only when it needs more
// than the steps before it.
class BroadPhase {
public:
  // Each pair once, ordered by the first object's physics id, then the second's; the first object
  // is the one inserted earlier.
  using Pairs = std::vector<PhysicsObjectPair>;
  // The same pairs, in the same order, as positions in the order of insertion.
  using IndexPairs = std::vector<std::pair<int, int>>;

  // Levels of size minimum, 2 minimum, ... while below 2 * maximum, then a last level, a single
  // cell, that holds everything too large for the others. The bounds manager may be null when
  // every insertion gives the swept box itself.
  BroadPhase(std::shared_ptr<BoundsManager> boundsManager, double minimumCellSize, double maximumCellSize);

  // Files the body's swept box (its bounds moved from its previous to its current position). Throws
  // the bounds manager's message when the body's bounds name nothing.
  void insert(const std::shared_ptr<PhysicsObject>& object);
  // The same, for a caller that has worked out the body's swept box already.
  void insert(const std::shared_ptr<PhysicsObject>& object, const SweptBox& box);

  // Forgets every body and pair; the storage stays for the next filling.
  void clear();

  // The pairs of all bodies inserted so far.
  const Pairs& pairs() const;
  const IndexPairs& index_pairs() const;

  // The cell sizes of the levels, ascending.
  const std::vector<double>& cell_sizes() const { return m_cellSizes; }

private:
  // A body's cells at one level: a range of indices on each axis.
  struct CellRange {
    GridCell low, high;
  };
  struct Body {
    std::shared_ptr<PhysicsObject> object;
    std::size_t homeLevel;
    CellRange homeCells;
  };

  // The bodies filed in one cell, as two lists through the entry pool: those at home in the cell's
  // level and those that came up from finer levels. Coarser bodies look only at the first list, so
  // a coarse cell crowded with small bodies costs nothing to bodies at home elsewhere.
  struct CellLists {
    int home = -1;
    int coarsened = -1;
  };
  struct Entry {
    int body;
    int next;
  };

  // The cells of one level in use, by open addressing: a node per cell would cost more in
  // allocations than the pairing itself. Kept from one filling to the next and emptied by freeing
  // only the slots the last filling took.
  class CellTable {
  public:
    // Empties the table, sized for as many cells as the last filling used; a filling that needs
    // more grows it.
    void reset();
    // The cell's lists, created empty when missing.
    CellLists& operator[](const GridCell& cell);

  private:
    // A slot is free when its home list is kFree; a taken slot's lists are the cell's.
    static constexpr int kFree = -2;
    struct Slot {
      GridCell cell;
      CellLists lists{kFree, -1};
    };

    std::size_t find(const GridCell& cell) const;
    void grow();

    std::vector<Slot> m_slots;
    // The positions of the taken slots.
    std::vector<std::uint32_t> m_taken;
  };

  void collect_pairs() const;

  std::shared_ptr<BoundsManager> m_boundsManager;
  std::vector<double> m_cellSizes;
  std::vector<Body> m_bodies;
  // Filled from the bodies when first read after an insertion; the rest is working storage of that
  // filling, kept from one filling to the next.
  mutable IndexPairs m_indexPairs;
  mutable Pairs m_pairs;
  mutable bool m_indexPairsCurrent = true;
  mutable bool m_pairsCurrent = true;
  mutable std::vector<CellTable> m_grids;
  mutable std::vector<Entry> m_entries;
  mutable std::vector<char> m_inhabited;
  mutable std::vector<int> m_stamps;
  mutable std::vector<int> m_starts;
  mutable IndexPairs m_found;
};

// Every cell of the given size that the box from minimum to maximum touches (note the order of the
// corners).
std::set<GridCell> cells_overlapping_box(double cellSize, const Vector3d& maximum, const Vector3d& minimum);

// The cells of the next coarser level that hold the given cells: each index i becomes floor(i / 2).
std::set<GridCell> coarsen_cells(const std::set<GridCell>& cells);

} // namespace korv
