/*
 * Builds a bitmap font by asking fontconfig for a face file and rasterising characters 32 to 127
 * with FreeType into 1-bit, bottom-up glyph bitmaps. resolve_font_face runs first, in the
 * constructor's initialiser, and the constructor then opens the file, reads the ascent and
 * descent, and copies every glyph. shared_bitmap_font keeps one font per family name for the
 * process. Every fontconfig or FreeType failure goes through fail(), so callers see a single
 * exception message.
 */
#include "game/hud/bitmap_font.h"

#include "engine/util/exception.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace korv {

namespace {

// The deleters let unique_ptr release fontconfig patterns and FreeType handles on every path,
// including the throws from fail().
struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using LibraryPtr = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;

struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

[[noreturn]] void fail() { throw Exception(TEXT_RENDERER_FAILURE); }

// Fontconfig's default configuration, loaded once and released when the program ends.
void initialise_fontconfig() {
  // The static initialiser runs FcInit once; if it fails, the false result is kept and every later
  // call throws without trying again.
  static const bool initialised = [] {
    if (!FcInit()) return false;
    std::atexit([] { FcFini(); });
    return true;
  }();
  if (!initialised) fail();
}

const FcChar8* fc_text(const std::string& text) { return reinterpret_cast<const FcChar8*>(text.c_str()); }

// The regular face fontconfig matches for the family, when the match really has that family name;
// fontconfig otherwise offers its nearest substitute, which is not what was asked for.
std::optional<FontFile> match_family(const std::string& family) {
  // The lookup asks for the regular, upright face of the family, then fills in fontconfig's
  // configured and default properties before matching.
  initialise_fontconfig();
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) fail();
  if (!FcPatternAddString(pattern.get(), FC_FAMILY, fc_text(family)) ||
      !FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR) ||
      !FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN) ||
      !FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) {
    fail();
  }
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
  if (!match) return std::nullopt;

  FcChar8* matchedFamily = nullptr;
  bool sameFamily = false;
  // A match may carry several family names, so each one is compared, ignoring case, until one
  // equals the request.
  for (int i = 0; !sameFamily && FcPatternGetString(match.get(), FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i)
    sameFamily = FcStrCmpIgnoreCase(matchedFamily, fc_text(family)) == 0;
  if (!sameFamily) return std::nullopt;

  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  // The path and family strings belong to the matched pattern, so they are copied into the
  // FontFile here, before the pattern is destroyed on return.
  return FontFile{reinterpret_cast<const char*>(file), index, reinterpret_cast<const char*>(matchedFamily)};
}

// Whole pixels from 26.6 fixed point, rounded away from the baseline.
int ceil_pixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

// The rendered 1-bit glyph of the slot, its rows turned bottom-up.
GlyphBitmap copy_glyph(const FT_GlyphSlot slot) {
  const FT_Bitmap& bitmap = slot->bitmap;
  // An empty bitmap, as for a space, is accepted in any pixel mode, because nothing is copied from
  // it.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && (bitmap.width != 0 || bitmap.rows != 0)) fail();

  GlyphBitmap glyph;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  // The advance is rounded to the nearest pixel: 600 in 26.6 units, which is 9.375 pixels, gives
  // (600 + 32) >> 6 = 9.
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);

  const int rowBytes = glyph.row_bytes();
  // Only row_bytes of each source row are copied, so the pitch's padding is dropped and rows are
  // stored tightly packed.
  glyph.bits.resize(static_cast<size_t>(rowBytes) * glyph.rows);
  const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
  for (int row = 0; row < glyph.rows; ++row) {
    // A negative pitch means FreeType stored the rows from the bottom up already.
    const int sourceRow = bitmap.pitch < 0 ? glyph.rows - 1 - row : row;
    const unsigned char* source = bitmap.buffer + static_cast<size_t>(sourceRow) * pitch;
    unsigned char* target = glyph.bits.data() + static_cast<size_t>(glyph.rows - 1 - row) * rowBytes;
    std::copy(source, source + rowBytes, target);
  }
  return glyph;
}

} // namespace

FontFile resolve_font_face(const std::string& family) {
  // If the family is not installed under its own name, the fallback family is tried before the
  // constructor gives up.
  if (std::optional<FontFile> file = match_family(family)) return *file;
  if (std::optional<FontFile> file = match_family(FALLBACK_FONT_FACE)) return *file;
  fail();
}

bool GlyphBitmap::pixel(int x, int y) const {
  if (x < 0 || x >= width || y < 0 || y >= rows) return false;
  // Bits run from the most significant bit, leftmost; for x = 10 this reads byte 1 of the row with
  // mask 0x20.
  return (bits[static_cast<size_t>(y) * row_bytes() + x / 8] & (0x80 >> (x % 8))) != 0;
}

BitmapFont::BitmapFont(const std::string& family) : m_file(resolve_font_face(family)) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) fail();
  const LibraryPtr library(rawLibrary);

  FT_Face rawFace = nullptr;
  if (FT_New_Face(library.get(), m_file.path.c_str(), m_file.index, &rawFace) != 0) fail();
  // The face is declared after the library, so it is destroyed first, which FreeType needs;
  // neither is kept once the glyphs are copied.
  const FacePtr face(rawFace);
  // A negative character height in the font request means the em height, in pixels.
  if (FT_Set_Pixel_Sizes(face.get(), 0, FONT_LINE_HEIGHT) != 0) fail();
  // Both metrics are in 26.6 units; the descender is negative and is negated so that both values
  // count pixels away from the baseline.
  m_ascent = ceil_pixels(face->size->metrics.ascender);
  m_descent = ceil_pixels(-face->size->metrics.descender);

  for (int c = FIRST_GLYPH; c <= LAST_GLYPH; ++c) {
    if (FT_Load_Char(face.get(), static_cast<FT_ULong>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) fail();
    // The font is built at FONT_LINE_HEIGHT, which is 96 × 14 / 72 = 18 pixels after integer
    // division, and each rendered slot is copied before the next load overwrites it.
    m_glyphs[c - FIRST_GLYPH] = copy_glyph(face->glyph);
  }
}

const GlyphBitmap& BitmapFont::glyph(int c) const {
  // Characters outside 32 to 127 throw rather than index past the array.
  if (c < FIRST_GLYPH || c > LAST_GLYPH) throw InvalidParameterException("No glyph for character " + std::to_string(c));
  return m_glyphs[c - FIRST_GLYPH];
}

std::shared_ptr<const BitmapFont> shared_bitmap_font(const std::string& family) {
  // Every font is made at the one line height, so the family alone names it.
  static std::map<std::string, std::shared_ptr<const BitmapFont>> fonts;
  const auto found = fonts.find(family);
  // The cache key is the requested family, so two families that both resolve to the fallback face
  // get separate fonts.
  if (found != fonts.end()) return found->second;
  // If the constructor throws, emplace is never reached, so nothing is cached for that family.
  auto font = std::make_shared<const BitmapFont>(family);
  fonts.emplace(family, font);
  return font;
}

std::pair<int, int> BitmapFont::text_extent(const std::string& text) const {
  int width = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes without a glyph add nothing to the width; the height is ascent plus descent, not
    // line_height().
    if (has_glyph(byte)) width += m_glyphs[byte - FIRST_GLYPH].advance;
  }
  return {width, m_ascent + m_descent};
}

} // namespace korv
