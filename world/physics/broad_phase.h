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

// Built for one step, filled with every body and read.
//
// Each body has a home level, the finest whose cells are at least as large as its swept box; it
// is filed in the cells its box touches there and, coarsened, in the cells holding those at every
// coarser level. Two bodies pair when, at the coarser of their home levels, the later one is filed
// in a cell that holds the earlier one (at home there, or coarsened up to it).
class BroadPhase {
public:
  // Each pair once, ordered by the first object's physics id, then the second's; the first object
  // is the one inserted earlier.
  using Pairs = std::vector<PhysicsObjectPair>;

  // Levels of size minimum, 2 minimum, ... while below 2 * maximum, then a last level, a single
  // cell, that holds everything too large for the others.
  BroadPhase(std::shared_ptr<BoundsManager> boundsManager, double minimumCellSize, double maximumCellSize);

  // Files the body's swept box (its bounds moved from its previous to its current position). Throws
  // the bounds manager's message when the body's bounds name nothing.
  void insert(const std::shared_ptr<PhysicsObject>& object);

  // The pairs of all bodies inserted so far.
  const Pairs& pairs() const;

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

  void collect_pairs() const;

  std::shared_ptr<BoundsManager> m_boundsManager;
  std::vector<double> m_cellSizes;
  std::vector<Body> m_bodies;
  // Filled from the bodies when first read after an insertion.
  mutable Pairs m_pairs;
  mutable bool m_pairsCurrent = true;
};

// Every cell of the given size that the box from minimum to maximum touches (note the order of the
// corners).
std::set<GridCell> cells_overlapping_box(double cellSize, const Vector3d& maximum, const Vector3d& minimum);

// The cells of the next coarser level that hold the given cells: each index i becomes floor(i / 2).
std::set<GridCell> coarsen_cells(const std::set<GridCell>& cells);

} // namespace korv
