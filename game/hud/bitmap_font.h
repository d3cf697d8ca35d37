// A 1-bit bitmap font of printable ASCII, rasterised by FreeType from a face that fontconfig finds:
// the glyphs and metrics the text renderer compiles into display lists and measures text with.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korv {

// The one message for every failure to build a font or a text renderer.
inline const std::string TEXT_RENDERER_FAILURE = "The text renderer could not be constructed";

// Fonts are laid out for a display of this resolution.
constexpr int FONT_DPI = 96;
constexpr int FONT_POINT_SIZE = 14;
// The pixel height of a line: a 14-point font at 96 dpi, 18 pixels.
constexpr int FONT_LINE_HEIGHT = FONT_DPI * FONT_POINT_SIZE / 72;

// The face used when the asked-for one is not installed.
inline const std::string FALLBACK_FONT_FACE = "DejaVu Sans";

// The characters that have glyphs: 32 to 127.
constexpr int FIRST_GLYPH = 32;
constexpr int LAST_GLYPH = 127;

// A font file and the face within it.
struct FontFile {
  std::string path;
  int index = 0;
  std::string family;
};

// The regular face of the family, as fontconfig finds it; when no installed face has that family
// name (in any case), the fallback face. Throws TEXT_RENDERER_FAILURE when neither is found.
FontFile resolve_font_face(const std::string& family);

// One glyph as glBitmap takes it: rows of (width + 7) / 8 bytes, most significant bit leftmost,
// the bottom row first. The pen sits on the baseline: the bitmap's left edge is left pixels right
// of it, its top row top pixels above it; advance is how far the pen then moves right.
struct GlyphBitmap {
  int width = 0;
  int rows = 0;
  int left = 0;
  int top = 0;
  int advance = 0;
  std::vector<unsigned char> bits;

  int row_bytes() const { return (width + 7) / 8; }
  // Whether the pixel (x, y) is set, y counted upwards from the bottom row.
  bool pixel(int x, int y) const;

  bool operator==(const GlyphBitmap&) const = default;
};

// The glyphs of characters 32..127 of one face at the line height, with the face's ascent and
// descent.
class BitmapFont {
public:
  // Resolves and rasterises the face; any fontconfig or FreeType failure throws
  // TEXT_RENDERER_FAILURE.
  explicit BitmapFont(const std::string& family);

  const FontFile& file() const { return m_file; }
  int line_height() const { return FONT_LINE_HEIGHT; }
  // Pixels above and below the baseline that the face's lines take.
  int ascent() const { return m_ascent; }
  int descent() const { return m_descent; }

  // The glyph of a character from 32 to 127.
  const GlyphBitmap& glyph(int c) const;
  // Whether the byte has a glyph; the others are skipped when text is drawn or measured.
  static bool has_glyph(unsigned char c) { return c >= FIRST_GLYPH && c <= LAST_GLYPH; }

  // (width, height) of the text in pixels: the sum of its glyphs' advances, and the face's line
  // extent (ascent + descent).
  std::pair<int, int> text_extent(const std::string& text) const;

private:
  FontFile m_file;
  int m_ascent = 0;
  int m_descent = 0;
  std::array<GlyphBitmap, LAST_GLYPH - FIRST_GLYPH + 1> m_glyphs;
};

// The font of the family, rasterised the first time the family is asked for and then kept for the
// life of the process, as fontconfig's configuration is: every later call returns the same font.
// A font that cannot be built is not kept, so the next call tries again. Holds no OpenGL object,
// so the font serves every context.
std::shared_ptr<const BitmapFont> shared_bitmap_font(const std::string& family);

} // namespace korv
