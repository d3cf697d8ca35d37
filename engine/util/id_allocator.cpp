#include "engine/util/id_allocator.h"

#include "engine/util/exception.h"

#include <string>

namespace korv {

int IDAllocator::allocate() {
  int id;
  if (!m_freeIDs.empty()) {
    id = *m_freeIDs.begin();
    m_freeIDs.erase(m_freeIDs.begin());
  } else {
    id = static_cast<int>(m_usedIDs.size());
  }
  m_usedIDs.insert(id);
  return id;
}

void IDAllocator::deallocate(int id) {
  const auto it = m_usedIDs.find(id);
  if (it == m_usedIDs.end()) throw Exception("ID " + std::to_string(id) + " is not currently allocated");

  if (id == *m_usedIDs.rbegin()) {
    // Giving back the largest id lowers the top: free ids above the new largest are dropped too.
    m_usedIDs.erase(it);
    const int largest = largest_used_id();
    m_freeIDs.erase(m_freeIDs.upper_bound(largest), m_freeIDs.end());
  } else {
    m_usedIDs.erase(it);
    m_freeIDs.insert(id);
  }
}

void IDAllocator::reset() {
  m_freeIDs.clear();
  m_usedIDs.clear();
}

int IDAllocator::largest_used_id() const { return m_usedIDs.empty() ? -1 : *m_usedIDs.rbegin(); }

} // namespace korv
