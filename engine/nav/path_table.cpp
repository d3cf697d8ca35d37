/*
 * Keeps an n-by-n table of route costs and next links in two parallel row-major arrays, with sizes
 * checked at construction and bounds checked on every access. The size-only constructor starts
 * each entry with no route and next -1, except cost 0 on the diagonal. The other two constructors
 * copy or take over prepared data and refuse anything but size times size entries. entry() and the
 * row pointers all go through offset(), which throws outside the table.
 */
#include "engine/nav/path_table.h"

#include "engine/util/exception.h"

namespace korv {

namespace {

// The check comes before the cast, where a negative int would turn into a huge unsigned count.
std::size_t entry_count(int size) {
  if (size < 0) throw Exception("The path table size is negative");
  // For example, size 3 gives 9 entries per array.
  return static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
}

} // namespace

PathTable::PathTable(int size)
    : m_size(size), m_costs(entry_count(size), NO_PATH_COST), m_nexts(entry_count(size), -1) {
  const std::size_t n = static_cast<std::size_t>(size);
  // Entry (i, i) sits at i * n + i; for n = 3 these are offsets 0, 4 and 8.
  for (std::size_t i = 0; i < n; ++i)
    m_costs[i * n + i] = 0;
}

PathTable::PathTable(int size, const std::vector<Entry>& entries) : m_size(size) {
  const std::size_t n = static_cast<std::size_t>(size);
  // A list one entry short or long throws before either array is allocated.
  if (size < 0 || entries.size() != n * n) throw Exception("The path table does not hold size times size entries");
  m_costs = LargeArray<float>(n * n);
  m_nexts = LargeArray<std::int32_t>(n * n);
  for (std::size_t e = 0; e < n * n; ++e) {
    m_costs[e] = entries[e].cost;
    // Entry::next is an int and is narrowed to the stored 32-bit value.
    m_nexts[e] = entries[e].next;
  }
}

PathTable::PathTable(int size, LargeArray<float> costs, LargeArray<std::int32_t> nexts)
    : m_size(size), m_costs(std::move(costs)), m_nexts(std::move(nexts)) {
  const std::size_t n = static_cast<std::size_t>(size);
  // The arrays are taken over first, so the size check runs on what was moved in.
  if (size < 0 || m_costs.size() != n * n || m_nexts.size() != n * n) {
    throw Exception("The path table does not hold size times size entries");
  }
}

PathTable::EntryRef PathTable::entry(int row, int column) {
  const std::size_t e = offset(row, column);
  // The reference binds to the two array elements, so assignments through it write into the table.
  return EntryRef(m_costs[e], m_nexts[e]);
}

PathTable::Entry PathTable::entry(int row, int column) const {
  const std::size_t e = offset(row, column);
  return Entry{m_costs[e], m_nexts[e]};
}

std::size_t PathTable::offset(int row, int column) const {
  if (row < 0 || row >= m_size || column < 0 || column >= m_size) throw Exception("Path table entry out of range");
  // Row-major: row 2, column 1 in a table of size 4 gives offset 2 * 4 + 1 = 9.
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_size) + static_cast<std::size_t>(column);
}

} // namespace korv
