// The heads-up display drawn over an 800 x 600 window with the viewer at (50, 100, 750, 550): the
// health bar's frame spans x 20 to 300 and y 20 to 42 of the viewer.
#include "game/hud/hud_viewer.h"

#include "engine/bounds/bounds_manager.h"
#include "game/gui/screen.h"
#include "game/level/level.h"
#include "tests/game/gl_test_window.h"
#include "world/objects/object_manager.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace korv {
namespace {

using Pixel = std::array<unsigned char, 3>;
constexpr Pixel RED{255, 0, 0};
constexpr Pixel WHITE{255, 255, 255};

// A level whose only object, the player, has the health and nothing else.
std::shared_ptr<Level> player_with_health(int health, int maxHealth) {
  auto bounds = std::make_shared<BoundsManager>(std::vector<std::shared_ptr<Bounds>>{}, BoundsManager::BoundsGroups{},
                                                std::map<std::string, int>{}, std::vector<bool>{});
  auto manager =
      std::make_shared<ObjectManager>(nullptr, Archetypes(), bounds, ComponentPropertyTypes(), nullptr, nullptr);
  Properties properties;
  properties.set("Health", health);
  properties.set("MaxHealth", maxHealth);
  ObjectSpecification spec;
  spec.add_component("Health", properties);
  manager->create_object(spec);
  return std::make_shared<Level>(nullptr, nullptr, PortalPolygons{}, nullptr, OnionPolygons{}, nullptr,
                                 OnionPortalPolygons{}, nullptr, manager);
}

// Draws the viewer on black and reads the window back, (x, y) from the top left.
class DrawnHUD {
public:
  explicit DrawnHUD(std::shared_ptr<Level> level) {
    test::open_gl_test_window();
    Screen& screen = Screen::instance();
    screen.set_extents(Extents{0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT});
    screen.fit(*screen.own_extents(), nullptr);
    HUDViewer viewer(std::move(level));
    viewer.fit(Extents{50, 100, 750, 550}, nullptr);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    viewer.render();
    glFinish();
    m_pixels.resize(static_cast<std::size_t>(test::GL_TEST_WINDOW_WIDTH) * test::GL_TEST_WINDOW_HEIGHT * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE,
                 m_pixels.data());
  }

  Pixel at(int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(test::GL_TEST_WINDOW_HEIGHT - 1 - y) * test::GL_TEST_WINDOW_WIDTH + x) * 3;
    return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
  }

  // Whether any pixel of the row between the two x shows the colour.
  bool row_shows(int y, int x0, int x1, const Pixel& colour) const {
    for (int x = x0; x <= x1; ++x)
      if (at(x, y) == colour) return true;
    return false;
  }

private:
  std::vector<unsigned char> m_pixels;
};

TEST(HUDViewerGLTest, DrawsTheHealthBarInItsFrame) {
  struct Case {
    int health, maxHealth;
    // Window x up to which the bar is red (the viewer's 20 + 50), or 0 for no fill.
    int redUntil;
  };
  const std::vector<Case> cases = {
      {50, 100, 210}, {100, 100, 350}, {150, 100, 350}, {0, 100, 0}, {50, 0, 0}, {-5, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.health) + " of " + std::to_string(c.maxHealth));
    const DrawnHUD hud(player_with_health(c.health, c.maxHealth));
    // The white frame: its left and right sides cross the middle row of the bar, y = 131.
    EXPECT_TRUE(hud.row_shows(131, 67, 73, WHITE));
    EXPECT_TRUE(hud.row_shows(131, 347, 353, WHITE));
    EXPECT_FALSE(hud.row_shows(131, 360, 700, WHITE));
    if (c.redUntil == 0) {
      EXPECT_FALSE(hud.row_shows(131, 60, 360, RED));
    } else {
      EXPECT_EQ(hud.at(c.redUntil - 5, 131), RED);
      EXPECT_FALSE(hud.row_shows(131, c.redUntil + 5, 700, RED));
    }
    // No inventory: no ammunition count at the bottom left.
    for (int y = 500; y < 545; ++y)
      EXPECT_FALSE(hud.row_shows(y, 60, 300, WHITE)) << y;
  }
}

} // namespace
} // namespace korv
