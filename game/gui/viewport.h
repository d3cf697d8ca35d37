// Where a component's rectangle lies in OpenGL's viewport coordinates (y upwards).
#pragma once

#include "game/gui/extents.h"

namespace korv {

// A glViewport rectangle: lower-left corner and size.
struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;

  bool operator==(const Viewport&) const = default;
};

// The viewport of a component's extents in a window of the given height.
Viewport component_viewport(const Extents& extents, int screenHeight);

} // namespace korv
