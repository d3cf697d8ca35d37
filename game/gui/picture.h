// A GUI component that shows an image.
#pragma once

#include "game/gui/gui_component.h"
#include "game/images/texture.h"

#include <memory>
#include <string>

namespace korv {

// An image (BMP or PNG) stretched over the component's rectangle, clamped at its edges.
class Picture : public GUIComponent {
public:
  explicit Picture(const std::string& imagePath);

  void render() override;

private:
  std::shared_ptr<Texture> m_texture;
};

} // namespace korv
