/*
 * Compiles each glyph of a shared bitmap font into its own display list in the current context,
 * and draws a line of text by calling those lists with the text's bytes as offsets from the list
 * base.
 */
#include "game/hud/text_renderer.h"

#include "engine/util/exception.h"

#include <GL/glew.h>

namespace korv {

namespace {

// There is one list for every byte value from 0 to 127, so a character code is its own offset;
// lists 0 to 31 are allocated but never compiled.
constexpr GLsizei LIST_COUNT = 128;

} // namespace

TextRenderer::TextRenderer(const std::string& face) : m_font(shared_bitmap_font(face)) {
  m_listBase = glGenLists(LIST_COUNT);
  if (m_listBase == 0) throw Exception(TEXT_RENDERER_FAILURE);

  // Glyph rows are tightly packed bytes; the caller's unpacking state is put back afterwards.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  for (int c = FIRST_GLYPH; c <= LAST_GLYPH; ++c) {
    const GlyphBitmap& glyph = m_font->glyph(c);
    glNewList(m_listBase + c, GL_COMPILE);
    // The origin is (-left, rows - top); for example, 10 rows with top 8 put the bitmap's bottom
    // two rows below the baseline. An empty glyph only moves the raster position by its advance.
    glBitmap(glyph.width, glyph.rows, static_cast<GLfloat>(-glyph.left), static_cast<GLfloat>(glyph.rows - glyph.top),
             static_cast<GLfloat>(glyph.advance), 0, glyph.bits.empty() ? nullptr : glyph.bits.data());
    glEndList();
  }
  glPopClientAttrib();
}

// All 128 lists are deleted, including the uncompiled ones.
TextRenderer::~TextRenderer() { glDeleteLists(m_listBase, LIST_COUNT); }

void TextRenderer::render(double x, double y, const TextColour& colour, const std::string& text) const {
  // Only characters with a glyph have a list of their own.
  std::string drawn;
  // Bytes outside 32 to 127 are dropped, so glCallLists never reaches a list that was not
  // compiled, or one beyond the 128 allocated.
  drawn.reserve(text.size());
  for (const char c : text) {
    if (BitmapFont::has_glyph(static_cast<unsigned char>(c))) drawn += c;
  }

  // Saving the list state puts the caller's glListBase back after the call.
  glPushAttrib(GL_LIST_BIT);
  // The colour is set before glRasterPos, because OpenGL takes the raster colour from the current
  // colour when the raster position is set.
  glColor3d(colour.red, colour.green, colour.blue);
  glRasterPos2d(x, y + m_lineHeight);
  glListBase(m_listBase);
  glCallLists(static_cast<GLsizei>(drawn.size()), GL_UNSIGNED_BYTE, drawn.data());
  glPopAttrib();
}

} // namespace korv
