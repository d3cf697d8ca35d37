// All-pairs shortest routes between the links of one nav mesh.
#pragma once

#include <vector>

namespace korv {

// n rows of n entries: entry (i, j) is the cost of the shortest route from link i to link j and the
// link to take after link i on it.
class PathTable {
public:
  // One entry: the route's cost (NO_PATH_COST when there is none) and the next link (-1 for none).
  struct Entry {
    float cost;
    int next;
  };

  // 2 to the power 31: no route.
  static constexpr float NO_PATH_COST = 2147483648.0f;

  // Every entry without a route and next link, except cost 0 on the diagonal; a negative size is
  // refused.
  explicit PathTable(int size);
  // The table of the given size with these size times size entries, row by row.
  PathTable(int size, std::vector<Entry> entries);

  int size() const { return m_size; }
  // Entry (row, column); throws for a position outside the table.
  Entry& entry(int row, int column);
  const Entry& entry(int row, int column) const;

private:
  std::size_t offset(int row, int column) const;

  int m_size;
  std::vector<Entry> m_entries;
};

} // namespace korv
