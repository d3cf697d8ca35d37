// The visibility table: which BSP leaves can be seen from which.
#pragma once

#include "engine/util/exception.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace korv {

// One visibility cell.
enum LeafVisState : std::uint8_t {
  LEAF_NOT_VISIBLE = 0,
  LEAF_VISIBLE = 1,
};

// A square table of n rows of n cells; cell (i, j) says whether leaf j can be seen from leaf i.
// Held by shared pointer.
template <typename Cell> class VisTable {
public:
  // n rows of n cells, all set to initial.
  VisTable(int size, Cell initial) {
    if (size < 0) throw InvalidParameterException("A vis table cannot have a negative size");
    m_rows.assign(static_cast<std::size_t>(size), std::vector<Cell>(static_cast<std::size_t>(size), initial));
  }

  // The given rows, which must make a square.
  explicit VisTable(std::vector<std::vector<Cell>> rows) : m_rows(std::move(rows)) {
    for (const std::vector<Cell>& row : m_rows) {
      if (row.size() != m_rows.size()) throw InvalidParameterException("A vis table must be square");
    }
  }

  int size() const { return static_cast<int>(m_rows.size()); }
  Cell get(int i, int j) const { return m_rows[i][j]; }
  void set(int i, int j, Cell value) { m_rows[i][j] = value; }
  const std::vector<Cell>& row(int i) const { return m_rows[i]; }

private:
  std::vector<std::vector<Cell>> m_rows;
};

} // namespace korv
