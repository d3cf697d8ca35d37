// Draws one line of text in the current OpenGL context with a bitmap font compiled into display
// lists.
#pragma once

#include "game/hud/bitmap_font.h"

#include <memory>
#include <string>
#include <utility>

namespace korv {

// A colour with three channels from 0 to 1.
struct TextColour {
  double red = 1;
  double green = 1;
  double blue = 1;
};

// A 14-point font of one face in 128 consecutive display lists: list base + c draws character c
// for c in 32..127 and moves the raster position on by its advance. Needs a current OpenGL context;
// its lists are deleted with it.
//
// The glyph bitmaps come from the process's font of the face (shared_bitmap_font), rasterised once;
// the display lists are the renderer's own. A display list belongs to the context that was current
// when it was made, so the lists live exactly as long as the renderer, which is made and destroyed
// within one context (within one frame, in the heads-up display): no list outlives its context or
// is called in another.
class TextRenderer {
public:
  // Builds the lists from the face (or the fallback face); a font that cannot be loaded or lists
  // that cannot be allocated throw "The text renderer could not be constructed".
  explicit TextRenderer(const std::string& face);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  unsigned int list_base() const { return m_listBase; }
  int line_height() const { return m_lineHeight; }

  // (width, height) of the text in pixels, in the renderer's own font.
  std::pair<int, int> text_extent(const std::string& text) const { return m_font->text_extent(text); }

  // Draws the text in the colour with its baseline one line height below (x, y) in the current
  // projection; the colour stays current afterwards. Bytes without a glyph are skipped.
  void render(double x, double y, const TextColour& colour, const std::string& text) const;

private:
  std::shared_ptr<const BitmapFont> m_font;
  unsigned int m_listBase = 0;
  int m_lineHeight = FONT_LINE_HEIGHT;
};

} // namespace korv
