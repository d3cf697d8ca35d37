/*
 * Converts a component's top-down extents into a lower-left glViewport rectangle; for example, top
 * 10 and bottom 110 in a 600-pixel window give y 490 and height 100.
 */
#include "game/gui/viewport.h"

namespace korv {

Viewport component_viewport(const Extents& extents, int screenHeight) {
  return Viewport{extents.left, screenHeight - extents.bottom, extents.right - extents.left,
                  extents.bottom - extents.top};
}

} // namespace korv
