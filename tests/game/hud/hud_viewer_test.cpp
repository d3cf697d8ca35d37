#include "game/hud/hud_viewer.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

namespace korv {
namespace {

TEST(HUDViewerTest, TheHealthBarFillsItsShareOfTheFrame) {
  struct Case {
    int health, maxHealth;
    std::optional<double> fillRight;
  };
  // A 700 x 450 viewer (an 800 x 600 window): the frame spans x 20 to 300, y 20 to 42.
  const std::vector<Case> cases = {
      {100, 100, 300.0},
      {50, 100, 160.0},
      {0, 100, 20.0},
      {1, 4, 90.0},
      // Beyond the range the fill stays inside the frame.
      {150, 100, 300.0},
      {-30, 100, 20.0},
      {INT_MAX, 1, 300.0},
      {INT_MIN, 1, 20.0},
      // Without a maximum there is nothing to fill.
      {0, 0, std::nullopt},
      {50, 0, std::nullopt},
      {50, -10, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.health) + " of " + std::to_string(c.maxHealth));
    const HealthBar bar = health_bar(c.health, c.maxHealth, 700, 450);
    EXPECT_EQ(bar.right, 300);
    EXPECT_EQ(bar.bottom, 42);
    ASSERT_EQ(bar.fillRight.has_value(), c.fillRight.has_value());
    if (c.fillRight) {
      EXPECT_DOUBLE_EQ(*bar.fillRight, *c.fillRight);
    }
  }
  EXPECT_EQ(health_bar(1, 1, 0, 0).right, 20);
  EXPECT_EQ(health_bar(1, 1, 0, 0).bottom, 20);
}

} // namespace
} // namespace korv
