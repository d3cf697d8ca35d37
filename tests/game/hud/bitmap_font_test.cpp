#include "game/hud/bitmap_font.h"

#include "engine/util/exception.h"
#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::message_of;

std::string file_name(const FontFile& file) { return std::filesystem::path(file.path).filename().string(); }

TEST(BitmapFontTest, FacesResolveToTheirFamilyOrTheFallback) {
  struct Case {
    std::string face;
    std::string file;
    std::string family;
  };
  const std::vector<Case> cases = {
      {"DejaVu Sans", "DejaVuSans.ttf", "DejaVu Sans"},
      {"dejavu sans", "DejaVuSans.ttf", "DejaVu Sans"},
      {"DejaVu Serif", "DejaVuSerif.ttf", "DejaVu Serif"},
      {"DejaVu Sans Mono", "DejaVuSansMono.ttf", "DejaVu Sans Mono"},
      // Not installed, or only a generic name that fontconfig would substitute for: the fallback.
      {"No Such Face Anywhere", "DejaVuSans.ttf", "DejaVu Sans"},
      {"", "DejaVuSans.ttf", "DejaVu Sans"},
      {"sans-serif", "DejaVuSans.ttf", "DejaVu Sans"},
      {"DejaVu Sans:bold", "DejaVuSans.ttf", "DejaVu Sans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    const FontFile file = resolve_font_face(c.face);
    EXPECT_EQ(file_name(file), c.file);
    EXPECT_EQ(file.family, c.family);
    EXPECT_EQ(file.index, 0);
  }
}

// Fontconfig reconfigured with no font directory at all, for the life of the object.
class NoFontsConfigured {
public:
  NoFontsConfigured() {
    const std::string config = (m_dir / "fonts.conf").string();
    test::write_file(config, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    const char* previous = std::getenv("FONTCONFIG_FILE");
    if (previous) m_saved = previous;
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    EXPECT_TRUE(FcInitReinitialize());
  }
  ~NoFontsConfigured() {
    if (m_saved) {
      setenv("FONTCONFIG_FILE", m_saved->c_str(), 1);
    } else {
      unsetenv("FONTCONFIG_FILE");
    }
    EXPECT_TRUE(FcInitReinitialize());
  }
  NoFontsConfigured(const NoFontsConfigured&) = delete;
  NoFontsConfigured& operator=(const NoFontsConfigured&) = delete;

private:
  test::TempDir m_dir;
  std::optional<std::string> m_saved;
};

// With no fonts at all, not even the fallback can be found.
TEST(BitmapFontTest, WithoutFontsNothingCanBeBuilt) {
  {
    const NoFontsConfigured noFonts;
    EXPECT_EQ(message_of([] { resolve_font_face("DejaVu Sans"); }), TEXT_RENDERER_FAILURE);
    EXPECT_EQ(message_of([] { BitmapFont font("DejaVu Sans"); }), TEXT_RENDERER_FAILURE);
  }
  EXPECT_EQ(file_name(resolve_font_face("DejaVu Sans")), "DejaVuSans.ttf");
}

// Every glyph and metric of the two fonts agree.
void expect_same_font(const BitmapFont& font, const BitmapFont& other) {
  EXPECT_EQ(font.file().path, other.file().path);
  EXPECT_EQ(font.ascent(), other.ascent());
  EXPECT_EQ(font.descent(), other.descent());
  for (int c = FIRST_GLYPH; c <= LAST_GLYPH; ++c)
    EXPECT_TRUE(font.glyph(c) == other.glyph(c)) << c;
}

TEST(BitmapFontTest, TheSharedFontOfAFamilyIsRasterisedOnceForTheProcess) {
  const std::shared_ptr<const BitmapFont> serif = shared_bitmap_font("DejaVu Serif");
  ASSERT_TRUE(serif);
  EXPECT_EQ(shared_bitmap_font("DejaVu Serif"), serif);
  expect_same_font(*serif, BitmapFont("DejaVu Serif"));

  // Each family has its own; a family that is not installed has the fallback's glyphs.
  const std::shared_ptr<const BitmapFont> mono = shared_bitmap_font("DejaVu Sans Mono");
  EXPECT_NE(mono, serif);
  EXPECT_EQ(mono->file().family, "DejaVu Sans Mono");
  const std::shared_ptr<const BitmapFont> missing = shared_bitmap_font("No Such Face Anywhere");
  EXPECT_EQ(missing->file().family, FALLBACK_FONT_FACE);
  expect_same_font(*missing, BitmapFont(FALLBACK_FONT_FACE));

  {
    // A font once made stays, whatever becomes of the configuration; one that cannot be made is
    // not kept.
    const NoFontsConfigured noFonts;
    EXPECT_EQ(shared_bitmap_font("DejaVu Serif"), serif);
    EXPECT_EQ(message_of([] { shared_bitmap_font("Asked First Without Fonts"); }), TEXT_RENDERER_FAILURE);
  }
  const std::shared_ptr<const BitmapFont> later = shared_bitmap_font("Asked First Without Fonts");
  ASSERT_TRUE(later);
  EXPECT_EQ(later->file().family, FALLBACK_FONT_FACE);
  EXPECT_EQ(shared_bitmap_font("Asked First Without Fonts"), later);
}

// The pixels set in one bitmap row (0 the bottom row).
int pixels_in_row(const GlyphBitmap& glyph, int row) {
  int count = 0;
  for (int x = 0; x < glyph.width; ++x)
    count += glyph.pixel(x, row) ? 1 : 0;
  return count;
}

TEST(BitmapFontTest, GlyphsAreBottomUpBitmapsOnTheBaseline) {
  const BitmapFont font("DejaVu Sans");
  EXPECT_EQ(font.line_height(), 18);
  // DejaVu Sans at an 18-pixel em: about 17 pixels above the baseline and 5 below.
  EXPECT_GE(font.ascent(), 15);
  EXPECT_LE(font.ascent(), 19);
  EXPECT_GE(font.descent(), 3);
  EXPECT_LE(font.descent(), 6);

  for (int c = FIRST_GLYPH; c <= LAST_GLYPH; ++c) {
    const GlyphBitmap& glyph = font.glyph(c);
    SCOPED_TRACE(c);
    EXPECT_EQ(glyph.bits.size(), static_cast<size_t>(glyph.rows * glyph.row_bytes()));
    EXPECT_GE(glyph.advance, 0);
    EXPECT_LE(glyph.top, font.ascent());
    EXPECT_GE(glyph.rows - glyph.top, -font.ascent());
  }

  const GlyphBitmap& space = font.glyph(' ');
  for (int y = 0; y < space.rows; ++y)
    EXPECT_EQ(pixels_in_row(space, y), 0);
  EXPECT_GT(space.advance, 0);

  // A T is wide at its top row, an L at its bottom row; both stand on the baseline at cap height.
  const GlyphBitmap& t = font.glyph('T');
  const GlyphBitmap& l = font.glyph('L');
  for (const GlyphBitmap* capital : {&t, &l}) {
    EXPECT_EQ(capital->top, capital->rows);
    EXPECT_GE(capital->top, 12);
    EXPECT_LE(capital->top, 14);
  }
  EXPECT_EQ(pixels_in_row(t, t.rows - 1), t.width);
  EXPECT_LT(pixels_in_row(t, 0), t.width / 2);
  EXPECT_EQ(pixels_in_row(l, 0), l.width);
  EXPECT_LT(pixels_in_row(l, l.rows - 1), l.width / 2);

  // A g hangs below the baseline; an M is wider than an i.
  const GlyphBitmap& g = font.glyph('g');
  EXPECT_LT(g.top - g.rows, 0);
  EXPECT_GT(font.glyph('M').advance, font.glyph('i').advance);

  EXPECT_EQ(message_of([&] { font.glyph(31); }), "Invalid Parameter: No glyph for character 31");
  EXPECT_EQ(message_of([&] { font.glyph(128); }), "Invalid Parameter: No glyph for character 128");
}

TEST(BitmapFontTest, AMonospacedFaceAdvancesEvenly) {
  const BitmapFont font("DejaVu Sans Mono");
  const int advance = font.glyph('M').advance;
  EXPECT_GT(advance, 0);
  for (int c = FIRST_GLYPH; c < LAST_GLYPH; ++c)
    EXPECT_EQ(font.glyph(c).advance, advance) << c;
}

TEST(BitmapFontTest, ExtentsSumTheAdvancesOfDrawnCharacters) {
  const BitmapFont font("DejaVu Sans");
  const int height = font.ascent() + font.descent();
  const auto advance = [&](char c) { return font.glyph(static_cast<unsigned char>(c)).advance; };
  const int ammo = advance('A') + 2 * advance('m') + advance('o') + advance(':') + advance(' ') + advance('7');
  struct Case {
    std::string text;
    int width;
  };
  const std::vector<Case> cases = {
      {"", 0},
      {"i", advance('i')},
      {"ii", 2 * advance('i')},
      {"Ammo: 7", ammo},
      {"\x7f", font.glyph(127).advance},
      // Bytes without a glyph are skipped.
      {std::string("A\x01\n\x80\xff") + "B" + std::string(1, '\0'), advance('A') + advance('B')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(font.text_extent(c.text), std::make_pair(c.width, height));
  }
}

} // namespace
} // namespace korv
