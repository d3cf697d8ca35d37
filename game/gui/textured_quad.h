// Drawing a texture over a whole GUI rectangle.
#pragma once

#include "game/gui/extents.h"
#include "game/images/texture.h"

namespace korv {

// Draws the texture in white over the rectangle, image row 0 at the top.
void draw_textured_quad(const Extents& extents, Texture& texture);

} // namespace korv
