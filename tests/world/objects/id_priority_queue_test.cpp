#include "world/objects/id_priority_queue.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace korv {
namespace {

using test::message_of;

// The ids in the order the queue gives them up, taking the top each time.
std::vector<int> drain(IDPriorityQueue& queue) {
  std::vector<int> order;
  while (!queue.empty()) {
    const ObjectID id = queue.top().id;
    order.push_back(id.value());
    queue.erase(id);
  }
  return order;
}

TEST(IDPriorityQueueTest, HighestPriorityFirstInHeapOrder) {
  struct Case {
    std::vector<std::pair<int, int>> pushes; // id, priority
    std::vector<int> order;
  };
  const std::vector<Case> cases = {
      // Equal priorities leave in the heap's order, not the order of queueing.
      {{{1, 0}, {2, 0}, {3, 0}}, {1, 3, 2}},
      {{{1, 0}, {2, 0}, {3, 0}, {4, 0}}, {1, 4, 3, 2}},
      {{{9, 0}, {3, 1}, {5, 1}}, {3, 5, 9}},
      {{{1, 2}, {2, 5}, {3, 1}, {4, 7}, {5, 3}}, {4, 2, 5, 1, 3}},
  };
  for (const Case& c : cases) {
    IDPriorityQueue queue;
    for (const auto& [id, priority] : c.pushes)
      queue.push(ObjectID(id), priority, false);
    EXPECT_EQ(queue.size(), static_cast<int>(c.pushes.size()));
    EXPECT_EQ(drain(queue), c.order);
  }
}

TEST(IDPriorityQueueTest, IdQueuedOnce) {
  IDPriorityQueue queue;
  queue.push(ObjectID(4), 0, false);
  EXPECT_EQ(message_of([&] { queue.push(ObjectID(4), 3, true); }),
            "An element with the specified ID is already in the priority queue");
  EXPECT_EQ(queue.size(), 1);
  EXPECT_FALSE(queue.top().predestroyed);
  queue.set_top_predestroyed();
  EXPECT_TRUE(queue.entry(ObjectID(4)).predestroyed);
  queue.erase(ObjectID(4));
  EXPECT_TRUE(queue.empty());
  EXPECT_FALSE(queue.contains(ObjectID(4)));
  queue.push(ObjectID(4), 0, false);
  EXPECT_TRUE(queue.contains(ObjectID(4)));
}

TEST(IDPriorityQueueTest, ErasingBelowTheTopKeepsTheHeap) {
  // Heap 10 / 3 9 / 2 2 8 8: erasing a child of 3 moves the last 8 below 3, where it must rise.
  IDPriorityQueue queue;
  const std::vector<std::pair<int, int>> pushes = {{0, 10}, {1, 3}, {2, 9}, {3, 2}, {4, 2}, {5, 8}, {6, 8}};
  for (const auto& [id, priority] : pushes)
    queue.push(ObjectID(id), priority, false);
  queue.erase(ObjectID(3));
  EXPECT_EQ(drain(queue), (std::vector<int>{0, 2, 6, 5, 1, 4}));
}

} // namespace
} // namespace korv
