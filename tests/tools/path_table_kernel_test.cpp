#include "tools/common/path_table_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace korv {
namespace {

constexpr float NO_ROUTE = 2147483648.0f;

struct Table {
  std::size_t n;
  std::vector<float> cost;
  std::vector<std::int32_t> next;
};

// A directed graph with about `degree` edges per node. Whole-number lengths make many routes of
// equal cost, so the tie rule is exercised; fractional ones make sums round.
Table make_random_table(std::size_t n, double degree, bool wholeLengths, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  Table t{n, std::vector<float>(n * n, NO_ROUTE), std::vector<std::int32_t>(n * n, -1)};
  for (std::size_t j = 0; j < n; ++j) {
    t.cost[j * n + j] = 0;
    for (std::size_t k = 0; k < n; ++k) {
      if (j != k && unit(random) * static_cast<double>(n) < degree) {
        const double length = wholeLengths ? std::floor(unit(random) * 4) : unit(random) * 10;
        t.cost[j * n + k] = static_cast<float>(length);
        t.next[j * n + k] = static_cast<std::int32_t>(k);
      }
    }
  }
  return t;
}

// The method as first written: each pass reads the previous table and writes a fresh one.
Table relax_with_fresh_tables(Table previous) {
  const std::size_t n = previous.n;
  for (std::size_t i = 0; i < n; ++i) {
    Table fresh = previous;
    for (std::size_t j = 0; j < n; ++j) {
      for (std::size_t k = 0; k < n; ++k) {
        const float via = previous.cost[j * n + i] + previous.cost[i * n + k];
        if (via < previous.cost[j * n + k]) {
          fresh.cost[j * n + k] = via;
          fresh.next[j * n + k] = previous.next[j * n + i];
        } else {
          fresh.cost[j * n + k] = previous.cost[j * n + k];
          fresh.next[j * n + k] = previous.next[j * n + k];
        }
      }
    }
    previous = std::move(fresh);
  }
  return previous;
}

TEST(PathTableKernelTest, InPlaceMatchesFreshTablesBitForBit) {
  struct Case {
    std::size_t n;
    double degree;
    bool wholeLengths;
  };
  // Sizes around the vector widths, sparse and dense graphs, ties and rounding.
  const std::vector<Case> cases = {{1, 0, false},   {2, 1, true},     {7, 2, true},   {16, 3, false},
                                   {17, 3, true},   {33, 2.5, false}, {64, 6, true},  {95, 3, false},
                                   {130, 40, true}, {130, 3, false},  {200, 0.5, true}};
  unsigned seed = 1;
  for (const Case& c : cases) {
    const Table input = make_random_table(c.n, c.degree, c.wholeLengths, seed++);
    const Table expected = relax_with_fresh_tables(input);
    Table actual = input;
    relax_routes_in_place(actual.n, actual.cost.data(), actual.next.data());
    EXPECT_EQ(std::memcmp(actual.cost.data(), expected.cost.data(), c.n * c.n * sizeof(float)), 0) << c.n;
    EXPECT_EQ(actual.next, expected.next) << c.n;
  }
}

TEST(PathTableKernelTest, KeepsEarlierRouteOnTiesAndSumsInSinglePrecision) {
  // 0→1→3 and 0→2→3 both cost 2; the route through 1 is found first and stays.
  // 0→4 costs 1e8 + 1 directly (rounded to 1e8 in single precision) against 1e8 + 4 via 5.
  const std::size_t n = 6;
  Table t{n, std::vector<float>(n * n, NO_ROUTE), std::vector<std::int32_t>(n * n, -1)};
  auto edge = [&](std::size_t j, std::size_t k, float length) {
    t.cost[j * n + k] = length;
    t.next[j * n + k] = static_cast<std::int32_t>(k);
  };
  for (std::size_t j = 0; j < n; ++j) {
    t.cost[j * n + j] = 0;
  }
  edge(0, 1, 1);
  edge(1, 3, 1);
  edge(0, 2, 1);
  edge(2, 3, 1);
  edge(0, 5, 1e8f);
  edge(5, 4, 4);
  edge(0, 4, 1e8f + 16);
  relax_routes_in_place(n, t.cost.data(), t.next.data());
  EXPECT_EQ(t.cost[0 * n + 3], 2.0f);
  EXPECT_EQ(t.next[0 * n + 3], 1);
  // 1e8 + 4 rounds to 1e8 in single precision (spacing 8), which beats 1e8 + 16.
  EXPECT_EQ(t.cost[0 * n + 4], 1e8f);
  EXPECT_EQ(t.next[0 * n + 4], 5);
  EXPECT_EQ(t.cost[3 * n + 0], NO_ROUTE);
  EXPECT_EQ(t.next[3 * n + 0], -1);
  EXPECT_EQ(t.cost[2 * n + 2], 0.0f);
  EXPECT_EQ(t.next[2 * n + 2], -1);
}

} // namespace
} // namespace korv
