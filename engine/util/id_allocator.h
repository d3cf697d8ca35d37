// Hands out small non-negative integer ids, always reusing the smallest free one.
#pragma once

#include <set>

namespace korv {

class IDAllocator {
public:
  // A new id: the smallest one given back, or the next one above those in use.
  int allocate();

  // Gives an id back; throws if it is not currently handed out.
  void deallocate(int id);

  // Forgets every id.
  void reset();

  // The largest id in use, or -1 when none is.
  int largest_used_id() const;

private:
  // Ids given back that lie below the largest id in use.
  std::set<int> m_freeIDs;
  // Ids currently handed out. Together with m_freeIDs exactly 0 to the largest used id.
  std::set<int> m_usedIDs;
};

} // namespace korv
