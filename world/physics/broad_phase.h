// The broad phase: a hierarchical grid of cubic cells that finds the pairs of bodies whose swept
// boxes may have met during a step, so that the exact test runs on those pairs only.
#pragma once

#include "engine/bounds/bounds_manager.h"
#include "world/physics/physics_object.h"

#include <compare>
#include <cstdint>
#include <map>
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

// A body filed in a cell; home is false when it reached this level only by coarsening.
struct GridEntry {
  std::shared_ptr<PhysicsObject> object;
  bool home = false;
};

using PhysicsObjectPair = std::pair<std::shared_ptr<PhysicsObject>, std::shared_ptr<PhysicsObject>>;

// Pairs by the first object's physics id, then the second's.
struct PhysicsObjectPairOrder {
  bool operator()(const PhysicsObjectPair& p, const PhysicsObjectPair& q) const {
    return std::make_pair(p.first->physics_id(), p.second->physics_id()) <
           std::make_pair(q.first->physics_id(), q.second->physics_id());
  }
};

// Built for one step, filled with every body and read.
class BroadPhase {
public:
  using Pairs = std::set<PhysicsObjectPair, PhysicsObjectPairOrder>;

  // Levels of size minimum, 2 minimum, ... while below 2 * maximum, then a last level that holds
  // everything too large for the others.
  BroadPhase(std::shared_ptr<BoundsManager> boundsManager, double minimumCellSize, double maximumCellSize);

  // Files the body's swept box (its bounds moved from its previous to its current position) and
  // pairs it with every earlier body that shares a cell with it at the coarser of their home
  // levels. Throws the bounds manager's message when the body's bounds name nothing.
  void insert(const std::shared_ptr<PhysicsObject>& object);

  // Each pair once, the earlier inserted body first.
  const Pairs& pairs() const { return m_pairs; }

  // The cell sizes of the levels, ascending.
  std::vector<double> cell_sizes() const;

private:
  // A cell keeps the bodies at home in it apart from those that arrived by coarsening: coarser
  // levels look only at the former, so a crowded coarse cell is not walked at every insertion.
  struct CellEntries {
    std::vector<GridEntry> home;
    std::vector<GridEntry> coarsened;
  };
  struct Level {
    double cellSize;
    std::map<GridCell, CellEntries> grid;
  };

  std::shared_ptr<BoundsManager> m_boundsManager;
  std::vector<Level> m_levels;
  Pairs m_pairs;
};

// Every cell of the given size that the box from minimum to maximum touches (note the order of the
// corners).
std::set<GridCell> cells_overlapping_box(double cellSize, const Vector3d& maximum, const Vector3d& minimum);

// The cells of the next coarser level that hold the given cells: each index i becomes floor(i / 2).
std::set<GridCell> coarsen_cells(const std::set<GridCell>& cells);

} // namespace korv
