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

std::size_t cell_hash(const GridCell& c) {
  std::uint64_t h = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ULL +
                    static_cast<std::uint64_t>(c.y) * 0xC2B2AE3D27D4EB4FULL +
                    static_cast<std::uint64_t>(c.z) * 0x165667B19E3779F9ULL;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDULL;
  h ^= h >> 33;
  return static_cast<std::size_t>(h);
}

} // namespace

SweptBox swept_box(const PhysicsObject& object, const Vector3d& halfExtents) {
  const Vector3d& e = halfExtents;
  const Vector3d start = object.previous_position().value_or(object.position());
  const Vector3d& end = object.position();
  return SweptBox{
      Vector3d(std::min(start.x, end.x) - e.x, std::min(start.y, end.y) - e.y, std::min(start.z, end.z) - e.z),
      Vector3d(std::max(start.x, end.x) + e.x, std::max(start.y, end.y) + e.y, std::max(start.z, end.z) + e.z)};
}

void BroadPhase::CellTable::reset() {
  std::size_t wanted = 64;
  while (wanted < 2 * m_taken.size())
    wanted *= 2;
  // A table far larger than the last filling needed is given back, so that one crowded step does
  // not leave every later one probing a sparse table.
  if (m_slots.size() < wanted || m_slots.size() > 8 * wanted) {
    std::vector<Slot>(wanted).swap(m_slots);
  } else {
    for (const std::uint32_t i : m_taken)
      m_slots[i].lists.home = kFree;
  }
  m_taken.clear();
}

BroadPhase::CellLists& BroadPhase::CellTable::operator[](const GridCell& cell) {
  if (2 * (m_taken.size() + 1) > m_slots.size()) grow();
  const std::size_t i = find(cell);
  Slot& slot = m_slots[i];
  if (slot.lists.home == kFree) {
    slot = Slot{cell, CellLists{}};
    m_taken.push_back(static_cast<std::uint32_t>(i));
  }
  return slot.lists;
}

std::size_t BroadPhase::CellTable::find(const GridCell& cell) const {
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t i = cell_hash(cell) & mask;; i = (i + 1) & mask) {
    const Slot& slot = m_slots[i];
    if (slot.lists.home == kFree || slot.cell == cell) return i;
  }
}

void BroadPhase::CellTable::grow() {
  std::vector<Slot> old(std::max<std::size_t>(64, m_slots.size() * 2));
  old.swap(m_slots);
  for (std::uint32_t& i : m_taken) {
    const Slot& slot = old[i];
    i = static_cast<std::uint32_t>(find(slot.cell));
    m_slots[i] = slot;
  }
}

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
  insert(object, swept_box(*object, object->bounds(*m_boundsManager)->half_extents()));
}

void BroadPhase::insert(const std::shared_ptr<PhysicsObject>& object, const SweptBox& box) {
  const Vector3d extent = box.maximum - box.minimum;
  const double largest = std::max({extent.x, extent.y, extent.z});

  const std::size_t last = m_cellSizes.size() - 1;
  std::size_t home = 0;
  while (home < last && !(m_cellSizes[home] >= largest))
    ++home;

  // The last level is a single cell: its cell size makes every box fit, but halving the indices of
  // the levels below would bring their bodies to it only near the origin, so large bodies far out
  // would meet nothing.
  CellRange cells;
  if (home != last) {
    cells = CellRange{cell_of(box.minimum, m_cellSizes[home]), cell_of(box.maximum, m_cellSizes[home])};
  }
  m_bodies.push_back(Body{object, home, cells});
  m_indexPairsCurrent = false;
  m_pairsCurrent = false;
}

void BroadPhase::clear() {
  m_bodies.clear();
  m_indexPairs.clear();
  m_pairs.clear();
  m_indexPairsCurrent = true;
  m_pairsCurrent = true;
}

const BroadPhase::IndexPairs& BroadPhase::index_pairs() const {
  if (!m_indexPairsCurrent) collect_pairs();
  return m_indexPairs;
}

const BroadPhase::Pairs& BroadPhase::pairs() const {
  if (!m_pairsCurrent) {
    m_pairs.clear();
    for (const auto& [first, second] : index_pairs())
      m_pairs.emplace_back(m_bodies[first].object, m_bodies[second].object);
    m_pairsCurrent = true;
  }
  return m_pairs;
}

void BroadPhase::collect_pairs() const {
  const std::size_t levels = m_cellSizes.size();
  const std::size_t last = levels - 1;
  // Levels where no body is at home hold nothing that anybody looks at: they are skipped.
  m_inhabited.assign(levels, false);
  for (const Body& body : m_bodies)
    m_inhabited[body.homeLevel] = true;

  m_grids.resize(levels);
  for (std::size_t level = 0; level <= last; ++level) {
    if (m_inhabited[level]) m_grids[level].reset();
  }
  m_entries.clear();
  // Pairs (earlier body, later body) by insertion index, each once: a body found again through
  // another shared cell carries the stamp of the body being filed.
  m_found.clear();
  m_stamps.assign(m_bodies.size(), -1);
  const auto meet = [this](int earlier, int later) {
    if (m_stamps[earlier] == later) return;
    m_stamps[earlier] = later;
    m_found.emplace_back(earlier, later);
  };

  // Bodies in insertion order, each pairing with the bodies filed before it.
  for (std::size_t i = 0; i < m_bodies.size(); ++i) {
    const Body& body = m_bodies[i];
    const int index = static_cast<int>(i);
    for (std::size_t level = body.homeLevel; level <= last; ++level) {
      if (!m_inhabited[level]) continue;
      const bool atHome = level == body.homeLevel;
      CellRange range;
      if (level != last) {
        range.low = coarsened(body.homeCells.low, level - body.homeLevel);
        range.high = coarsened(body.homeCells.high, level - body.homeLevel);
      }
      CellTable& grid = m_grids[level];
      for (std::int64_t x = range.low.x; x <= range.high.x; ++x) {
        for (std::int64_t y = range.low.y; y <= range.high.y; ++y) {
          for (std::int64_t z = range.low.z; z <= range.high.z; ++z) {
            CellLists& lists = grid[GridCell{x, y, z}];
            for (int e = lists.home; e != -1; e = m_entries[e].next)
              meet(m_entries[e].body, index);
            if (atHome) {
              for (int e = lists.coarsened; e != -1; e = m_entries[e].next)
                meet(m_entries[e].body, index);
              m_entries.push_back(Entry{index, lists.home});
              lists.home = static_cast<int>(m_entries.size()) - 1;
            } else {
              m_entries.push_back(Entry{index, lists.coarsened});
              lists.coarsened = static_cast<int>(m_entries.size()) - 1;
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
    m_starts.assign(m_bodies.size() + 1, 0);
    for (const auto& pair : m_found)
      ++m_starts[pair.first + 1];
    for (std::size_t i = 1; i < m_starts.size(); ++i)
      m_starts[i] += m_starts[i - 1];
    m_indexPairs.resize(m_found.size());
    for (const auto& pair : m_found)
      m_indexPairs[m_starts[pair.first]++] = pair;
  } else {
    const auto key = [this](const std::pair<int, int>& pair) {
      return std::make_pair(m_bodies[pair.first].object->physics_id(), m_bodies[pair.second].object->physics_id());
    };
    std::stable_sort(m_found.begin(), m_found.end(),
                     [&](const std::pair<int, int>& p, const std::pair<int, int>& q) { return key(p) < key(q); });
    m_indexPairs.assign(m_found.begin(), m_found.end());
  }
  m_indexPairsCurrent = true;
}

} // namespace korv
