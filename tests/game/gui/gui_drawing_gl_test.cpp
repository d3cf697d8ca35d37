/*
 * Draws GUI components into the test window and reads pixels back to check them: a Picture filling
 * its rectangle, a Button switching faces as the mouse enters and leaves, the viewport and
 * projection set for a component, and the exceptions a Picture throws for a missing or rejected
 * file. Before each test the fixture fits the shared Screen to the window with no children, and
 * after each test it clears the Screen, so no child carries over to the next test.
 */
#include "game/gui/picture.h"

#include "game/gui/button.h"
#include "world/input/input_state.h"

#include "engine/util/exception.h"
#include "game/gui/screen.h"
#include "tests/game/gl_test_window.h"
#include "tests/game/images/image_test_support.h"
#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace korv {
namespace {

using Colour = std::array<int, 3>;

// Fits the Screen to the test window, with the given children.
class ScreenDrawingTest : public testing::Test {
protected:
  void SetUp() override {
    test::open_gl_test_window();
    Screen& screen = Screen::instance();
    screen.set_extents(Extents{0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT});
    screen.clear();
    screen.fit(*screen.own_extents(), nullptr);
  }
  void TearDown() override {
    Screen& screen = Screen::instance();
    screen.clear();
    // Refits only when the Screen has extents, so the cleared child list takes effect without
    // dereferencing a null pointer.
    if (screen.own_extents()) screen.fit(*screen.own_extents(), nullptr);
  }

  // A 2 × 2 picture: red and green on top, blue and white below.
  std::string quadrant_picture() {
    const std::string path = (m_dir / "quadrants.png").string();
    // Three bytes per pixel, left to right, top row first.
    test::write_file(path, test::as_text(test::encode_rgb_png({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, 2, 2)));
    return path;
  }

  test::TempDir m_dir;
};

// The colour of the window pixel (x, y), y downwards, in the given buffer.
Colour pixel_at(GLenum buffer, int x, int y) {
  unsigned char rgb[3] = {};
  glReadBuffer(buffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL counts rows from the bottom, so window row y is read at HEIGHT - 1 - y, and y = 0 reads the
  // top row.
  glReadPixels(x, test::GL_TEST_WINDOW_HEIGHT - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  return {rgb[0], rgb[1], rgb[2]};
}

const Colour RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255}, WHITE{255, 255, 255}, BLACK{0, 0, 0};

TEST_F(ScreenDrawingTest, APictureFillsItsRectangleWithImageRowZeroAtTheTop) {
  Screen& screen = Screen::instance();
  screen.add(new Picture(quadrant_picture()), Extents{100, 100, 200, 200});
  screen.fit(*screen.own_extents(), nullptr);
  screen.render();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // What a swap leaves in the buffers is undefined: the children are drawn again to be read back.
  glViewport(0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT);
  glClear(GL_COLOR_BUFFER_BIT);
  // The qualified call bypasses Screen's override of render and runs only the container's drawing
  // of its children.
  screen.GUIContainer<ExplicitLayout>::render();
  glFinish();

  struct Case {
    int x, y;
    Colour colour;
  };
  // The picture spans 100 to 200 on both axes, so each 50-pixel quadrant is sampled at its middle;
  // points at 50 or 250 fall outside and show the cleared black.
  const std::vector<Case> cases = {
      {125, 125, RED}, {175, 125, GREEN}, {125, 175, BLUE},  {175, 175, WHITE},
      {50, 50, BLACK}, {250, 150, BLACK}, {150, 250, BLACK},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pixel_at(GL_BACK, c.x, c.y), c.colour) << c.x << ", " << c.y;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ScreenDrawingTest, AButtonShowsItsActiveFaceWhileHovered) {
  const std::string inactive = (m_dir / "inactive.png").string();
  const std::string active = (m_dir / "active.png").string();
  test::write_file(inactive, test::as_text(test::encode_rgb_png({255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0}, 2, 2)));
  test::write_file(active, test::as_text(test::encode_rgb_png({0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0}, 2, 2)));
  auto button = std::make_shared<Button>(inactive, active, Button::Action());
  // The button is fit on its own, not added to the Screen, so only its own render draws it.
  button->fit(Extents{300, 200, 500, 300}, nullptr);

  InputState input;
  // x = 50 lies outside the button's 300 to 500 span and x = 400 inside; the third frame checks
  // that the inactive face returns when the mouse leaves.
  const std::vector<std::pair<int, Colour>> frames = {{50, RED}, {400, GREEN}, {50, RED}};
  for (const auto& [x, colour] : frames) {
    input.set_mouse_position(x, 250);
    button->handle_input(input);
    glClear(GL_COLOR_BUFFER_BIT);
    button->render();
    glFinish();
    // (400, 250) is the middle of the button, so it shows whichever face was drawn.
    EXPECT_EQ(pixel_at(GL_BACK, 400, 250), colour) << x;
  }
}

TEST_F(ScreenDrawingTest, ViewportsOfAComponent) {
  const Extents extents{50, 75, 750, 550};
  Screen::set_ortho_viewport(extents, Screen::instance());
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  // The same flip to a bottom-up origin as component_viewport gives for these extents.
  EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{50, 50, 700, 475}));
  // Pixel (0, 0) of the rectangle is one pixel in from its top-left corner: x = -1 and y = -1 map
  // to the left and top edges of the viewport.
  GLdouble projection[16] = {};
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  // Entries 0 and 12 of the column-major matrix are the x scale and offset; x = -1 mapping to -1
  // and x = 701 mapping to 1 gives a scale of 2 / 702.
  EXPECT_NEAR(projection[0] * -1 + projection[12], -1.0, 1e-6);
  // y = -1 maps to +1, the top, so y grows downwards in this projection.
  EXPECT_NEAR(projection[5] * -1 + projection[13], 1.0, 1e-6);
  EXPECT_NEAR(projection[0] * 701 + projection[12], 1.0, 1e-6);

  Screen::set_persp_viewport(Screen::instance(), 90.0, 1.0, 100.0, extents);
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{50, 50, 700, 475}));
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  EXPECT_NEAR(projection[5], 1.0, 1e-6); // 1 / tan(45 degrees)
  // The x scale is the y scale of 1 divided by the aspect ratio 700 / 475.
  EXPECT_NEAR(projection[0], 475.0 / 700.0, 1e-6);
  GLdouble modelview[16] = {};
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  // The modelview has no x scaling or x translation.
  EXPECT_EQ(modelview[0], 1.0);
  EXPECT_EQ(modelview[12], 0.0);
}

TEST_F(ScreenDrawingTest, PicturesThatCannotBeMade) {
  EXPECT_EQ(test::message_of<FileNotFoundException>([&] { Picture missing((m_dir / "missing.png").string()); }),
            "File Not Found: " + (m_dir / "missing.png").string() + ". ");
  const std::string odd = (m_dir / "odd.png").string();
  test::write_file(odd, test::as_text(test::encode_rgb_png(std::vector<unsigned char>(9, 0), 3, 1)));
  // A 3 × 1 image of zero bytes is rejected with InvalidParameterException instead of giving a
  // picture.
  EXPECT_THROW(Picture{odd}, InvalidParameterException);
}

} // namespace
} // namespace korv
