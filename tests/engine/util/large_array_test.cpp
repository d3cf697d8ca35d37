/*
 * Checks that LargeArray fills, indexes and moves its storage without copying it. Also checks that
 * PathTable keeps the arrays it is given and reads them as a square table.
 */
#include "engine/nav/path_table.h"
#include "engine/util/large_array.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace korv {
namespace {

using test::message_of;

TEST(LargeArrayTest, FilledSmallAndHugeArraysMoveTheirStorage) {
  // Below and above the size at which huge pages are asked for.
  for (const std::size_t size : {std::size_t(0), std::size_t(10), std::size_t(3) << 20}) {
    LargeArray<float> filled(size, 2.5f);
    ASSERT_EQ(filled.size(), size);
    // Sampling every 4099th element and then the last checks the 3 << 20 case without reading all
    // of it.
    for (std::size_t i = 0; i < size; i += 4099)
      EXPECT_EQ(filled[i], 2.5f);
    if (size > 0) {
      EXPECT_EQ(filled[size - 1], 2.5f);
    }
    const float* storage = filled.data();
    LargeArray<float> moved(std::move(filled));
    EXPECT_EQ(moved.data(), storage);
    EXPECT_EQ(moved.size(), size);
  }
}

TEST(LargeArrayTest, PathTableTakesItsArraysAsTheyAre) {
  LargeArray<float> costs(4);
  LargeArray<std::int32_t> nexts(4);
  for (int e = 0; e < 4; ++e) {
    costs[e] = static_cast<float>(e);
    nexts[e] = 3 - e;
  }
  const float* storage = costs.data();
  PathTable table(2, std::move(costs), std::move(nexts));
  // Entries are row-major: row 1 starts at element 1 * 2 = 2, so entry(1, 0) reads cost 2 and next
  // 3 - 2 = 1.
  EXPECT_EQ(table.costs(1), storage + 2);
  EXPECT_EQ(table.entry(1, 0).cost, 2.0f);
  EXPECT_EQ(table.entry(1, 0).next, 1);
  // entry returns a writable entry; entry(1, 1) is element 3, with cost 3 and next 0.
  table.entry(0, 1) = table.entry(1, 1);
  EXPECT_EQ(table.entry(0, 1).cost, 3.0f);
  EXPECT_EQ(table.entry(0, 1).next, 0);
  // Both arrays must hold exactly size * size entries, so a three-element next array or a size of
  // -1 is refused.
  EXPECT_EQ(message_of([] { PathTable(2, LargeArray<float>(4), LargeArray<std::int32_t>(3)); }),
            "The path table does not hold size times size entries");
  EXPECT_EQ(message_of([] { PathTable(-1, LargeArray<float>(1), LargeArray<std::int32_t>(1)); }),
            "The path table does not hold size times size entries");
}

} // namespace
} // namespace korv
