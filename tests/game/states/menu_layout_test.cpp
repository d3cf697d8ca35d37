/*
 * Checks where menu_layout puts each picture and button for two window sizes: each picture's image
 * name and rectangle in order, then each button's rectangle.
 */
#include "game/states/menu_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace korv {
namespace {

using Rect = std::tuple<int, int, int, int>;

// Turns Extents into a tuple so that a whole rectangle compares in one EXPECT_EQ and prints on
// failure.
Rect rect(const Extents& e) { return {e.left, e.top, e.right, e.bottom}; }

TEST(MenuLayoutTest, PlacesPicturesAndButtons) {
  struct Case {
    int width;
    int height;
    std::vector<std::pair<std::string, Rect>> pictures;
    std::vector<Rect> buttons;
  };
  // At 800 wide the title spans a quarter to three quarters of the width (200 to 600) and the
  // buttons three to seven tenths (240 to 560); at 1023, integer division gives 255 to 767 and 306
  // to 716.
  const std::vector<Case> cases = {
      {800,
       600,
       {{"title.png", {200, 0, 600, 100}},
        {"menu-backdrop.png", {198, 142, 602, 438}},
        {"menu-figureright.png", {42, 142, 156, 370}},
        {"menu-figureleft.png", {644, 142, 758, 370}},
        {"menu-crest.png", {50, 0, 150, 100}},
        {"menu-crest.png", {650, 0, 750, 100}},
        {"fmod-copyright.png", {0, 550, 800, 600}}},
       {{240, 184, 560, 269}, {240, 311, 560, 396}}},
      // Products are formed before dividing: 3 * 1023 / 10 is 306, not 3 * 102.
      {1023,
       767,
       {{"title.png", {255, 0, 767, 127}},
        {"menu-backdrop.png", {252, 181, 770, 561}},
        {"menu-figureright.png", {54, 181, 198, 469}},
        {"menu-figureleft.png", {824, 181, 969, 469}},
        {"menu-crest.png", {63, 0, 191, 127}},
        {"menu-crest.png", {831, 0, 959, 127}},
        {"fmod-copyright.png", {0, 704, 1023, 767}}},
       {{306, 235, 716, 344}, {306, 398, 716, 507}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const MenuLayout layout = menu_layout(c.width, c.height, 2);
    // The sizes use ASSERT because the loops below index both vectors, so a count mismatch has to
    // stop the case before it reads past the end.
    ASSERT_EQ(layout.pictures.size(), c.pictures.size());
    for (std::size_t i = 0; i < c.pictures.size(); ++i) {
      EXPECT_EQ(layout.pictures[i].image, c.pictures[i].first) << i;
      EXPECT_EQ(rect(layout.pictures[i].extents), c.pictures[i].second) << i;
    }
    ASSERT_EQ(layout.buttons.size(), c.buttons.size());
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
      EXPECT_EQ(rect(layout.buttons[i]), c.buttons[i]) << i;
    }
  }
}

} // namespace
} // namespace korv
