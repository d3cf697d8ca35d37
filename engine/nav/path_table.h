// All-pairs shortest routes between the links of one nav mesh.
#pragma once

#include "engine/util/large_array.h"

#include <cstdint>
#include <vector>

namespace korv {

// n rows of n entries: entry (i, j) is the cost of the shortest route from link i to link j and the
// link to take after link i on it. The costs and the next links are kept in two row-major arrays,
// which the path table builder fills in place.
class PathTable {
public:
  // One entry: the route's cost (NO_PATH_COST when there is none) and the next link (-1 for none).
  struct Entry {
    float cost;
    int next;
  };

  // Read and write access to one entry in the table.
  class EntryRef {
  public:
    EntryRef(float& cost_, std::int32_t& next_) : cost(cost_), next(next_) {}
    EntryRef& operator=(const Entry& entry) {
      cost = entry.cost;
      next = entry.next;
      return *this;
    }
    // Copies the other entry's values, not the references.
    EntryRef& operator=(const EntryRef& other) { return *this = static_cast<Entry>(other); }
    operator Entry() const { return Entry{cost, next}; }

    float& cost;
    std::int32_t& next;
  };

  // 2 to the power 31: no route.
  static constexpr float NO_PATH_COST = 2147483648.0f;

  // Every entry without a route and next link, except cost 0 on the diagonal; a negative size is
  // refused.
  explicit PathTable(int size);
  // The table of the given size with these size times size entries, row by row.
  PathTable(int size, const std::vector<Entry>& entries);
  // The table of the given size with these size times size costs and next links, row by row.
  PathTable(int size, LargeArray<float> costs, LargeArray<std::int32_t> nexts);

  int size() const { return m_size; }
  // Entry (row, column); throws for a position outside the table.
  EntryRef entry(int row, int column);
  Entry entry(int row, int column) const;

  // The costs and next links of a row.
  const float* costs(int row) const { return m_costs.data() + offset(row, 0); }
  const std::int32_t* nexts(int row) const { return m_nexts.data() + offset(row, 0); }

private:
  std::size_t offset(int row, int column) const;

  int m_size;
  LargeArray<float> m_costs;
  LargeArray<std::int32_t> m_nexts;
};

} // namespace korv
