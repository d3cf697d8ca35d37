#include "engine/nav/path_table.h"

#include "engine/util/exception.h"

namespace korv {

PathTable::PathTable(int size) : m_size(size) {
  if (size < 0) throw Exception("The path table size is negative");
  const std::size_t n = static_cast<std::size_t>(size);
  m_entries.assign(n * n, Entry{NO_PATH_COST, -1});
  for (std::size_t i = 0; i < n; ++i)
    m_entries[i * n + i].cost = 0;
}

PathTable::PathTable(int size, std::vector<Entry> entries) : m_size(size), m_entries(std::move(entries)) {
  const std::size_t n = static_cast<std::size_t>(size);
  if (size < 0 || m_entries.size() != n * n) throw Exception("The path table does not hold size times size entries");
}

PathTable::Entry& PathTable::entry(int row, int column) { return m_entries[offset(row, column)]; }

const PathTable::Entry& PathTable::entry(int row, int column) const { return m_entries[offset(row, column)]; }

std::size_t PathTable::offset(int row, int column) const {
  if (row < 0 || row >= m_size || column < 0 || column >= m_size) throw Exception("Path table entry out of range");
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_size) + static_cast<std::size_t>(column);
}

} // namespace korv
