/*
 * Drives IDAllocator through scripts of allocate, deallocate and reset steps, checking each id
 * handed out and the final largest_used_id, then checks that a bad deallocation throws without
 * changing state.
 */
#include "engine/util/id_allocator.h"

#include "engine/util/exception.h"
#include "tests/support/message_of.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

// Runs a script of allocations (+) and deallocations (-id), checking each allocated id.
struct Step {
  char op;   // 'a' allocate, 'd' deallocate, 'r' reset
  int value; // expected id for 'a', id to give back for 'd'
};

TEST(IDAllocatorTest, Sequences) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int largest;
  };
  // Freed ids are reused smallest first. Freeing the top id lowers the top past any free ids below
  // it and forgets them: with 0 to 3 out and 1, 2, 3 freed, the top falls to 0 and the next ids
  // are 1 and 2 again.
  const std::vector<Case> cases = {
      {"fresh ids count up", {{'a', 0}, {'a', 1}, {'a', 2}}, 2},
      {"smallest free id is reused",
       {{'a', 0}, {'a', 1}, {'a', 2}, {'a', 3}, {'d', 1}, {'d', 3}, {'a', 1}, {'a', 3}},
       3},
      {"giving back all empties both sets", {{'a', 0}, {'a', 1}, {'a', 2}, {'d', 2}, {'d', 0}, {'d', 1}, {'a', 0}}, 0},
      {"free ids above the new top are dropped",
       {{'a', 0}, {'a', 1}, {'a', 2}, {'a', 3}, {'d', 1}, {'d', 2}, {'d', 3}, {'a', 1}, {'a', 2}},
       2},
      {"giving back 2 then 0", {{'a', 0}, {'a', 1}, {'a', 2}, {'d', 2}, {'d', 0}, {'a', 0}, {'a', 2}}, 2},
      {"reset forgets everything", {{'a', 0}, {'a', 1}, {'r', 0}, {'a', 0}}, 0},
      {"nothing in use", {{'a', 0}, {'d', 0}}, -1},
  };
  for (const Case& c : cases) {
    IDAllocator ids;
    // A fresh allocator reports -1, as does one with every id given back.
    EXPECT_EQ(ids.largest_used_id(), -1);
    for (const Step& s : c.steps) {
      if (s.op == 'a') {
        EXPECT_EQ(ids.allocate(), s.value) << c.name;
      }
      if (s.op == 'd') ids.deallocate(s.value);
      if (s.op == 'r') ids.reset();
    }
    EXPECT_EQ(ids.largest_used_id(), c.largest) << c.name;
  }
}

TEST(IDAllocatorTest, DeallocatingAnIdNotHandedOutThrowsAndChangesNothing) {
  IDAllocator ids;
  ids.allocate();
  ids.allocate();
  ids.deallocate(0);
  // 0 is already free and 2, -1 and 99 were never handed out; afterwards the largest id and the
  // next two allocations are as before.
  for (int bad : {0, 2, -1, 99}) {
    EXPECT_EQ(test::message_of([&] { ids.deallocate(bad); }),
              "ID " + std::to_string(bad) + " is not currently allocated");
  }
  EXPECT_EQ(ids.largest_used_id(), 1);
  EXPECT_EQ(ids.allocate(), 0);
  EXPECT_EQ(ids.allocate(), 2);
}

} // namespace
} // namespace korv
