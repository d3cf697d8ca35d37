// The destruction queue: a binary max-heap of object ids by priority, with each id's place in the
// heap, so that an id is queued at most once and can be removed by id.
#pragma once

#include "engine/util/object_id.h"

#include <map>
#include <vector>

namespace korv {

class IDPriorityQueue {
public:
  struct Entry {
    bool predestroyed = false;
    ObjectID id;
    int priority = 0;
  };

  // Throws "An element with the specified ID is already in the priority queue". A new entry never
  // passes a parent of equal priority.
  void push(ObjectID id, int priority, bool predestroyed);

  // Removes the id's entry (the last entry takes its place and moves up or down to where it
  // belongs); an id not queued is ignored.
  void erase(ObjectID id);

  bool contains(ObjectID id) const { return m_indices.count(id) != 0; }
  // The entry of the id; the id must be queued.
  const Entry& entry(ObjectID id) const { return m_heap[m_indices.at(id)]; }

  // The entry of highest priority; the queue must not be empty.
  const Entry& top() const { return m_heap.front(); }
  void set_top_predestroyed() { m_heap.front().predestroyed = true; }

  bool empty() const { return m_heap.empty(); }
  int size() const { return static_cast<int>(m_heap.size()); }

private:
  // Moves the entry up past parents of lower priority; whether it moved.
  bool percolate_up(int index);
  void percolate_down(int index);
  void place(int index, const Entry& entry);
  // Throws "The operation which just executed invalidated the priority queue".
  void check_invariant() const;

  std::vector<Entry> m_heap;
  std::map<ObjectID, int> m_indices;
};

} // namespace korv
