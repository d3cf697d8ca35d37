#include "game/hud/text_renderer.h"

#include "game/hud/bitmap_font.h"
#include "tests/game/gl_test_window.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace korv {
namespace {

using test::GL_TEST_WINDOW_HEIGHT;
using test::GL_TEST_WINDOW_WIDTH;

// The region of the window the tests draw text into, in window pixels (y upwards).
constexpr int REGION_X = 80, REGION_Y = 440, REGION_WIDTH = 600, REGION_HEIGHT = 80;

// Draws into the back buffer of the test window with one unit per pixel, y downwards from the top.
class TextRendererTest : public testing::Test {
protected:
  void SetUp() override {
    test::open_gl_test_window();
    glViewport(0, 0, GL_TEST_WINDOW_WIDTH, GL_TEST_WINDOW_HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, GL_TEST_WINDOW_WIDTH, GL_TEST_WINDOW_HEIGHT, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDrawBuffer(GL_BACK);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
};

using PixelSet = std::set<std::pair<int, int>>;

// The window pixels the font's glyphs cover for the text, with the pen starting at (x, y) on the
// baseline (window pixels, y upwards).
PixelSet expected_pixels(const BitmapFont& font, const std::string& text, int x, int y) {
  PixelSet pixels;
  for (const char c : text) {
    const GlyphBitmap& glyph = font.glyph(static_cast<unsigned char>(c));
    for (int j = 0; j < glyph.rows; ++j) {
      for (int i = 0; i < glyph.width; ++i) {
        if (glyph.pixel(i, j)) pixels.insert({x + glyph.left + i, y - (glyph.rows - glyph.top) + j});
      }
    }
    x += glyph.advance;
  }
  return pixels;
}

// The RGB bytes of the region of the back buffer.
std::vector<unsigned char> region_bytes() {
  std::vector<unsigned char> rgb(static_cast<size_t>(REGION_WIDTH) * REGION_HEIGHT * 3);
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(REGION_X, REGION_Y, REGION_WIDTH, REGION_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

// The lit pixels of the region, in window pixels.
PixelSet lit_pixels() {
  const std::vector<unsigned char> rgb = region_bytes();
  PixelSet pixels;
  for (int y = 0; y < REGION_HEIGHT; ++y) {
    for (int x = 0; x < REGION_WIDTH; ++x) {
      const size_t at = (static_cast<size_t>(y) * REGION_WIDTH + x) * 3;
      if (rgb[at] || rgb[at + 1] || rgb[at + 2]) pixels.insert({REGION_X + x, REGION_Y + y});
    }
  }
  return pixels;
}

TEST_F(TextRendererTest, BuildsItsListsAndKeepsTheUnpackState) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 3);
  GLuint base = 0;
  {
    const TextRenderer renderer("Impact");
    base = renderer.list_base();
    EXPECT_NE(base, 0u);
    EXPECT_EQ(renderer.line_height(), 18);
    for (int c = 32; c <= 127; ++c)
      EXPECT_TRUE(glIsList(base + c)) << c;

    GLint alignment = 0, rowLength = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    EXPECT_EQ(alignment, 8);
    EXPECT_EQ(rowLength, 3);
  }
  // The lists go with the renderer.
  EXPECT_FALSE(glIsList(base + 'A'));
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Each text is drawn at (100.25, 99.75) in the y-down frame: its baseline is one line height lower,
// at window row 600 - 117.75, so the pen starts at window pixel (100, 482).
TEST_F(TextRendererTest, DrawsTheGlyphsOfItsFontOnTheLineBelowThePosition) {
  const TextRenderer renderer("DejaVu Sans");
  // Lists made later may follow this renderer's 128: bytes from 128 on must not reach them.
  const TextRenderer later("DejaVu Sans Mono");
  const BitmapFont font("DejaVu Sans");
  struct Case {
    std::string text;
    std::string drawn;
  };
  const std::vector<Case> cases = {
      {"Ammo: 7", "Ammo: 7"},
      {"TL gj|_", "TL gj|_"},
      {"!\"#$%&'()*+,-./0123456789:;<=>?@", "!\"#$%&'()*+,-./0123456789:;<=>?@"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`", "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"},
      {"abcdefghijklmnopqrstuvwxyz{|}~", "abcdefghijklmnopqrstuvwxyz{|}~"},
      // Bytes without a glyph are skipped, not drawn with lists that were never made.
      {std::string("A\x01\x1f\x80\xc1\xff") + "B\n", "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.render(100.25, 99.75, TextColour{1, 1, 1}, c.text);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const PixelSet expected = expected_pixels(font, c.drawn, 100, GL_TEST_WINDOW_HEIGHT - 118);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(lit_pixels(), expected);

    // The measure is that of the glyphs drawn.
    EXPECT_EQ(renderer.text_extent(c.text), font.text_extent(c.drawn));
    int right = 0;
    for (const auto& pixel : expected)
      right = std::max(right, pixel.first);
    EXPECT_LE(right, 100 + renderer.text_extent(c.text).first);
  }
}

// The heads-up display makes a renderer every frame: the first one rasterises the face, the later
// ones take the process's font. Each has lists of its own, and each draws the same pixels.
TEST_F(TextRendererTest, RenderersMadeFrameAfterFrameDrawTheSamePixels) {
  const std::string text = "Ammo: 20";
  const PixelSet expected = expected_pixels(BitmapFont("DejaVu Serif"), text, 100, GL_TEST_WINDOW_HEIGHT - 118);
  ASSERT_FALSE(expected.empty());
  GLuint previousBase = 0;
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    glClear(GL_COLOR_BUFFER_BIT);
    {
      const TextRenderer renderer("DejaVu Serif");
      EXPECT_NE(renderer.list_base(), 0u);
      for (int c = 32; c <= 127; ++c)
        EXPECT_TRUE(glIsList(renderer.list_base() + c)) << c;
      renderer.render(100.25, 99.75, TextColour{1, 1, 1}, text);
      previousBase = renderer.list_base();
    }
    EXPECT_FALSE(glIsList(previousBase + 'A'));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(lit_pixels(), expected);
  }
}

TEST_F(TextRendererTest, TheColourAppliesToTheGlyphsAndTheListBaseIsRestored) {
  const TextRenderer renderer("DejaVu Sans");
  glListBase(7);
  renderer.render(100.25, 99.75, TextColour{1, 0.5, 0}, "MW");
  GLint listBase = 0;
  glGetIntegerv(GL_LIST_BASE, &listBase);
  EXPECT_EQ(listBase, 7);
  glListBase(0);

  const std::vector<unsigned char> rgb = region_bytes();
  int lit = 0;
  for (size_t at = 0; at < rgb.size(); at += 3) {
    if (!rgb[at] && !rgb[at + 1] && !rgb[at + 2]) continue;
    ++lit;
    EXPECT_EQ(rgb[at], 255);
    EXPECT_NEAR(rgb[at + 1], 128, 1);
    EXPECT_EQ(rgb[at + 2], 0);
  }
  EXPECT_GT(lit, 50);
}

} // namespace
} // namespace korv
