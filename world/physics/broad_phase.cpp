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

GridCell cell_of(const Vector3d& point, double cellSize) {
  return GridCell{cell_index(point.x, cellSize), cell_index(point.y, cellSize), cell_index(point.z, cellSize)};
}

// A right shift of a signed value rounds toward minus infinity, so -1 stays -1.
GridCell coarsened(const GridCell& c, std::size_t levels) {
  if (levels >= 63) return GridCell{c.x < 0 ? -1 : 0, c.y < 0 ? -1 : 0, c.z < 0 ? -1 : 0};
  const int shift = static_cast<int>(levels);
  return GridCell{c.x >> shift, c.y >> shift, c.z >> shift};
}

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

// The cells of one level in use, by open addressing: one grid is filled and read once per step,
// and with a node per cell the allocations would cost more than the pairing itself.
class CellTable {
public:
  // Room for the given number of cells without growing.
  explicit CellTable(std::size_t expectedCells = 0) {
    std::size_t size = 64;
    while (size < 2 * expectedCells)
      size *= 2;
    m_slots.resize(size);
  }

  // The cell's lists, created empty when missing.
  CellLists& operator[](const GridCell& cell) {
    if (2 * (m_used + 1) > m_slots.size()) grow();
    Slot& slot = find(cell);
    if (!slot.used) {
      slot.used = true;
      slot.cell = cell;
      ++m_used;
    }
    return slot.lists;
  }

private:
  struct Slot {
    GridCell cell;
    CellLists lists;
    bool used = false;
  };

  static std::size_t hash(const GridCell& c) {
    std::uint64_t h = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ULL +
                      static_cast<std::uint64_t>(c.y) * 0xC2B2AE3D27D4EB4FULL +
                      static_cast<std::uint64_t>(c.z) * 0x165667B19E3779F9ULL;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return static_cast<std::size_t>(h);
  }

  Slot& find(const GridCell& cell) {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash(cell) & mask;; i = (i + 1) & mask) {
      Slot& slot = m_slots[i];
      if (!slot.used || slot.cell == cell) return slot;
    }
  }

  void grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    for (const Slot& slot : old) {
      if (slot.used) find(slot.cell) = slot;
    }
  }

  std::vector<Slot> m_slots;
  std::size_t m_used = 0;
};

} // namespace

std::set<GridCell> cells_overlapping_box(double cellSize, const Vector3d& maximum, const Vector3d& minimum) {
  const GridCell low = cell_of(minimum, cellSize);
  const GridCell high = cell_of(maximum, cellSize);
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
  for (const GridCell& c : cells)
    coarse.insert(coarsened(c, 1));
  return coarse;
}

BroadPhase::BroadPhase(std::shared_ptr<BoundsManager> boundsManager, double minimumCellSize, double maximumCellSize)
    : m_boundsManager(std::move(boundsManager)) {
  for (double size = minimumCellSize; 2 * maximumCellSize > size; size *= 2)
    m_cellSizes.push_back(size);
  m_cellSizes.push_back(std::numeric_limits<double>::max());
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

  const std::size_t last = m_cellSizes.size() - 1;
  std::size_t home = 0;
  while (home < last && !(m_cellSizes[home] >= largest))
    ++home;

  // The last level is a single cell: its cell size makes every box fit, but halving the indices of
  // the levels below would bring their bodies to it only near the origin, so large bodies far out
  // would meet nothing.
  CellRange cells;
  if (home != last) cells = CellRange{cell_of(minimum, m_cellSizes[home]), cell_of(maximum, m_cellSizes[home])};
  m_bodies.push_back(Body{object, home, cells});
  m_pairsCurrent = false;
}

const BroadPhase::Pairs& BroadPhase::pairs() const {
  if (!m_pairsCurrent) collect_pairs();
  return m_pairs;
}

void BroadPhase::collect_pairs() const {
  const std::size_t last = m_cellSizes.size() - 1;
  // Levels where no body is at home hold nothing that anybody looks at: they are skipped.
  std::vector<bool> inhabited(m_cellSizes.size(), false);
  for (const Body& body : m_bodies)
    inhabited[body.homeLevel] = true;

  // The number of cells each level is asked for, at most.
  std::vector<std::size_t> expected(m_cellSizes.size(), 0);
  for (const Body& body : m_bodies) {
    for (std::size_t level = body.homeLevel; level < last; ++level) {
      if (!inhabited[level]) continue;
      const GridCell low = coarsened(body.homeCells.low, level - body.homeLevel);
      const GridCell high = coarsened(body.homeCells.high, level - body.homeLevel);
      expected[level] += static_cast<std::size_t>((high.x - low.x + 1) * (high.y - low.y + 1) * (high.z - low.z + 1));
    }
  }
  std::vector<CellTable> grids;
  for (std::size_t level = 0; level <= last; ++level)
    grids.emplace_back(inhabited[level] ? expected[level] : 0);
  std::vector<Entry> entries;
  entries.reserve(4 * m_bodies.size());
  // Pairs (earlier body, later body) by insertion index, each once: a body found again through
  // another shared cell carries the stamp of the body being filed.
  std::vector<std::pair<int, int>> found;
  std::vector<int> stamp(m_bodies.size(), -1);
  const auto meet = [&](int earlier, int later) {
    if (stamp[earlier] == later) return;
    stamp[earlier] = later;
    found.emplace_back(earlier, later);
  };

  // Bodies in insertion order, each pairing with the bodies filed before it.
  for (std::size_t i = 0; i < m_bodies.size(); ++i) {
    const Body& body = m_bodies[i];
    const int index = static_cast<int>(i);
    for (std::size_t level = body.homeLevel; level <= last; ++level) {
      if (!inhabited[level]) continue;
      const bool atHome = level == body.homeLevel;
      CellRange range;
      if (level != last) {
        range.low = coarsened(body.homeCells.low, level - body.homeLevel);
        range.high = coarsened(body.homeCells.high, level - body.homeLevel);
      }
      auto& grid = grids[level];
      for (std::int64_t x = range.low.x; x <= range.high.x; ++x) {
        for (std::int64_t y = range.low.y; y <= range.high.y; ++y) {
          for (std::int64_t z = range.low.z; z <= range.high.z; ++z) {
            CellLists& lists = grid[GridCell{x, y, z}];
            for (int e = lists.home; e != -1; e = entries[e].next)
              meet(entries[e].body, index);
            if (atHome) {
              for (int e = lists.coarsened; e != -1; e = entries[e].next)
                meet(entries[e].body, index);
              entries.push_back(Entry{index, lists.home});
              lists.home = static_cast<int>(entries.size()) - 1;
            } else {
              entries.push_back(Entry{index, lists.coarsened});
              lists.coarsened = static_cast<int>(entries.size()) - 1;
            }
          }
        }
      }
    }
  }

  // Ordered by the physics ids of the two bodies. Bodies come in ascending id, as the physics system
  // inserts them, or else are sorted: then a counting sort by the earlier body keeps the later ones
  // in the ascending order in which they were found.
  bool ascending = true;
  for (std::size_t i = 1; i < m_bodies.size() && ascending; ++i) {
    ascending = m_bodies[i - 1].object->physics_id() < m_bodies[i].object->physics_id();
  }
  if (ascending) {
    std::vector<int> starts(m_bodies.size() + 1, 0);
    for (const auto& pair : found)
      ++starts[pair.first + 1];
    for (std::size_t i = 1; i < starts.size(); ++i)
      starts[i] += starts[i - 1];
    std::vector<std::pair<int, int>> ordered(found.size());
    for (const auto& pair : found)
      ordered[starts[pair.first]++] = pair;
    found.swap(ordered);
  } else {
    const auto key = [this](const std::pair<int, int>& pair) {
      return std::make_pair(m_bodies[pair.first].object->physics_id(), m_bodies[pair.second].object->physics_id());
    };
    std::stable_sort(found.begin(), found.end(),
                     [&](const std::pair<int, int>& p, const std::pair<int, int>& q) { return key(p) < key(q); });
  }

  m_pairs.clear();
  m_pairs.reserve(found.size());
  for (const auto& [first, second] : found)
    m_pairs.emplace_back(m_bodies[first].object, m_bodies[second].object);
  m_pairsCurrent = true;
}

} // namespace korv
