/*
 * Loads the image once into a clamped texture and stretches it over the component's rectangle once
 * the component is fitted.
 */
#include "game/gui/picture.h"

#include "game/gui/textured_quad.h"
#include "game/images/image_loading.h"

namespace korv {

Picture::Picture(const std::string& imagePath) : m_texture(make_image24_texture(load_image24(imagePath), true)) {}

void Picture::render() {
  if (extents()) draw_textured_quad(*extents(), *m_texture);
}

} // namespace korv
