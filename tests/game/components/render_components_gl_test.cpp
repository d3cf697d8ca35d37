// Drawing with the render components: a character with its held item, the first-person item with
// its crosshair, and the OpenGL state they leave behind.
#include "tests/game/components/render_scene.h"
#include "tests/game/gl_test_window.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

namespace korv {
namespace {

class RenderComponentsDrawingTest : public testing::Test, public test::Scene {
protected:
  static void SetUpTestSuite() { register_loaders(); }

  void SetUp() override {
    test::open_gl_test_window();
    glViewport(0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, static_cast<double>(test::GL_TEST_WINDOW_WIDTH) / test::GL_TEST_WINDOW_HEIGHT, 0.1, 4096);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  void TearDown() override { glDisable(GL_DEPTH_TEST); }

  // How many pixels of the window have the colour.
  static int count_pixels(const std::array<int, 3>& colour) {
    std::vector<unsigned char> bytes(3 * test::GL_TEST_WINDOW_WIDTH * test::GL_TEST_WINDOW_HEIGHT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
    int count = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
      if (bytes[i] == colour[0] && bytes[i + 1] == colour[1] && bytes[i + 2] == colour[2]) ++count;
    }
    return count;
  }

  static GLint stack_depth() {
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
  }

  static void expect_state_restored(GLint depth) {
    EXPECT_EQ(stack_depth(), depth);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
};

TEST_F(RenderComponentsDrawingTest, FirstPersonDrawsTheHeldItemAndACrosshair) {
  const auto guy = make_character("(1, 0, 0)", "<>", item({ownable("rifle")}));
  update(*guy);
  const GLint depth = stack_depth();
  guy->render_first_person();
  expect_state_restored(depth);
  // Two crosshair strokes of about 2 / 30 of the view's height each, around the middle.
  EXPECT_GT(count_pixels({255, 255, 255}), 20);
}

TEST_F(RenderComponentsDrawingTest, FirstPersonWithoutAnItemDrawsNothing) {
  const auto guy = make_character("(1, 0, 0)", "<>");
  update(*guy);
  guy->render_first_person();
  EXPECT_EQ(count_pixels({0, 0, 0}), test::GL_TEST_WINDOW_WIDTH * test::GL_TEST_WINDOW_HEIGHT);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderComponentsDrawingTest, CharacterAndItemDrawTheirAxesBeforeAndAfterTheFirstUpdate) {
  const auto guy = make_character("(1, 0, 0)", "<>", item({ownable("rifle")}));
  // Looking down on the character at (2, 3, 0): its look axis (red) and its side axis (green) lie
  // across the view.
  gluLookAt(2, 3, 5, 2, 3, 0, 1, 0, 0);
  const GLint depth = stack_depth();
  guy->render();
  expect_state_restored(depth);
  EXPECT_GT(count_pixels({255, 0, 0}), 20);
  EXPECT_GT(count_pixels({0, 255, 0}), 20);

  update(*guy);
  guy->set_highlights(true);
  guy->render();
  item_render()->render();
  expect_state_restored(depth);
}

} // namespace
} // namespace korv
