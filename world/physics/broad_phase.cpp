#include "world/physics/broad_phase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korv {
namespace {

// Far enough that no real level comes near it, near enough that halving and converting stay exact.
constexpr double kIndexLimit = 4611686018427387904.0; // 2^62

std::int64_t cell_index(double coordinate, double cellSize) {
  const double index = std::floor(coordinate / cellSize);
  if (index >= kIndexLimit) return static_cast<std::int64_t>(kIndexLimit);
  if (!(index > -kIndexLimit)) return -static_cast<std::int64_t>(kIndexLimit); // also not a number
  return static_cast<std::int64_t>(index);
}

} // namespace

std::set<GridCell> cells_overlapping_box(double cellSize, const Vector3d& maximum, const Vector3d& minimum) {
  const GridCell low{cell_index(minimum.x, cellSize), cell_index(minimum.y, cellSize), cell_index(minimum.z, cellSize)};
  const GridCell high{cell_index(maximum.x, cellSize), cell_index(maximum.y, cellSize),
                      cell_index(maximum.z, cellSize)};
  std::set<GridCell> cells;
  for (std::int64_t x = low.x; x <= high.x; ++x) {
    for (std::int64_t y = low.y; y <= high.y; ++y) {
      for (std::int64_t z = low.z; z <= high.z; ++z)
        cells.insert(cells.end(), GridCell{x, y, z});
    }
  }
  return cells;
}

std::set<GridCell> coarsen_cells(const std::set<GridCell>& cells) {
  std::set<GridCell> coarse;
  // A right shift of a signed value rounds toward minus infinity, so -1 stays -1.
  for (const GridCell& c : cells)
    coarse.insert(GridCell{c.x >> 1, c.y >> 1, c.z >> 1});
  return coarse;
}

BroadPhase::BroadPhase(std::shared_ptr<BoundsManager> boundsManager, double minimumCellSize, double maximumCellSize)
    : m_boundsManager(std::move(boundsManager)) {
  for (double size = minimumCellSize; 2 * maximumCellSize > size; size *= 2)
    m_levels.push_back({size, {}});
  m_levels.push_back({std::numeric_limits<double>::max(), {}});
}

std::vector<double> BroadPhase::cell_sizes() const {
  std::vector<double> sizes;
  for (const Level& level : m_levels)
    sizes.push_back(level.cellSize);
  return sizes;
}

void BroadPhase::insert(const std::shared_ptr<PhysicsObject>& object) {
  const Vector3d e = object->bounds(*m_boundsManager)->half_extents();
  const Vector3d start = object->previous_position().value_or(object->position());
  const Vector3d& end = object->position();
  const Vector3d minimum(std::min(start.x, end.x) - e.x, std::min(start.y, end.y) - e.y,
                         std::min(start.z, end.z) - e.z);
  const Vector3d maximum(std::max(start.x, end.x) + e.x, std::max(start.y, end.y) + e.y,
                         std::max(start.z, end.z) + e.z);
  const Vector3d extent = maximum - minimum;
  const double largest = std::max({extent.x, extent.y, extent.z});

  const std::size_t last = m_levels.size() - 1;
  std::size_t home = 0;
  while (home < last && !(m_levels[home].cellSize >= largest))
    ++home;

  // The last level is a single cell: its cell size makes every box fit, but halving the indices of
  // the levels below would only bring their bodies to it near the origin, so large bodies far out
  // would meet nothing.
  const std::set<GridCell> lastCells = {GridCell{}};
  std::set<GridCell> cells =
      home == last ? lastCells : cells_overlapping_box(m_levels[home].cellSize, maximum, minimum);

  for (std::size_t level = home; level <= last; ++level) {
    if (level > home) cells = level == last ? lastCells : coarsen_cells(cells);
    const bool atHome = level == home;
    auto& grid = m_levels[level].grid;
    for (const GridCell& cell : cells) {
      CellEntries& entries = grid[cell];
      for (const GridEntry& entry : entries.home)
        m_pairs.emplace(entry.object, object);
      if (atHome) {
        for (const GridEntry& entry : entries.coarsened)
          m_pairs.emplace(entry.object, object);
        entries.home.push_back({object, true});
      } else {
        entries.coarsened.push_back({object, false});
      }
    }
  }
}

} // namespace korv
