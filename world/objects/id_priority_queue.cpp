/*
 * Keeps a binary max-heap of entries in a vector, plus a map from each id to its heap index. Every
 * write goes through place, which updates both containers. Each public change ends by checking
 * that the map and the vector still have the same size.
 */
#include "world/objects/id_priority_queue.h"

#include "engine/util/exception.h"

#include <utility>

namespace korv {

// Insertion fills a hole. It appends an empty slot, moves each lower-priority parent down into the
// hole, and writes the new entry once where the walk stops. The parent of slot n is (n+1)/2-1; for
// example, slot 4 has parent 1 and slot 2 has parent 0.
void IDPriorityQueue::push(ObjectID id, int priority, bool predestroyed) {
  if (contains(id)) throw Exception("An element with the specified ID is already in the priority queue");
  int n = static_cast<int>(m_heap.size());
  m_heap.emplace_back();
  while (n > 0) {
    const int parent = (n + 1) / 2 - 1;
    if (m_heap[parent].priority >= priority) break;
    place(n, m_heap[parent]);
    n = parent;
  }
  place(n, Entry{predestroyed, id, priority});
  check_invariant();
}

void IDPriorityQueue::erase(ObjectID id) {
  const auto it = m_indices.find(id);
  if (it == m_indices.end()) return;
  const int index = it->second;
  m_indices.erase(it);
  const int last = static_cast<int>(m_heap.size()) - 1;
  // Copying the last entry over the erased slot before pop_back keeps the vector gap-free and
  // records the moved id's new index. When the erased entry was the last one, nothing is copied.
  if (index != last) place(index, m_heap[last]);
  m_heap.pop_back();
  // The index is past the end only when the erased entry was the last one, so no percolation is
  // needed then.
  if (index < static_cast<int>(m_heap.size())) {
    // The entry moved in from the end may belong above its new place when a lower entry than the
    // top was erased.
    if (!percolate_up(index)) percolate_down(index);
  }
  check_invariant();
}

bool IDPriorityQueue::percolate_up(int index) {
  bool moved = false;
  while (index > 0) {
    const int parent = (index + 1) / 2 - 1;
    if (m_heap[parent].priority >= m_heap[index].priority) break;
    const Entry entry = m_heap[index];
    place(index, m_heap[parent]);
    place(parent, entry);
    index = parent;
    moved = true;
  }
  return moved;
}

// Swaps with the larger child until neither child is greater. When the children tie, the left
// child wins, because the right is taken only if strictly greater than the current best.
void IDPriorityQueue::percolate_down(int index) {
  const int count = static_cast<int>(m_heap.size());
  for (;;) {
    int best = index;
    const int left = 2 * index + 1;
    const int right = 2 * index + 2;
    if (left < count && m_heap[best].priority < m_heap[left].priority) best = left;
    if (right < count && m_heap[best].priority < m_heap[right].priority) best = right;
    if (best == index) return;
    const Entry moved = m_heap[index];
    place(index, m_heap[best]);
    place(best, moved);
    index = best;
  }
}

void IDPriorityQueue::place(int index, const Entry& entry) {
  m_heap[index] = entry;
  m_indices[entry.id] = index;
}

// Only the sizes are compared. An id left in the map without its entry is caught, but a wrong
// index is not.
void IDPriorityQueue::check_invariant() const {
  if (m_indices.size() != m_heap.size()) {
    throw Exception("The operation which just executed invalidated the priority queue");
  }
}

} // namespace korv
