// The root of the GUI: the one container that covers the window and is drawn every frame.
#pragma once

#include "game/gui/explicit_layout.h"
#include "game/gui/gui_container.h"

#include <memory>

namespace korv {

// The window's container; a singleton that lives from its first use until the process exits.
class Screen : public GUIContainer<ExplicitLayout> {
public:
  static Screen& instance();

  // The window's rectangle, which the game and every state fit the Screen with.
  void set_extents(const Extents& extents);
  const std::shared_ptr<Extents>& own_extents() const { return m_ownExtents; }

  // Clears the window, draws the fitted children and swaps the buffers.
  void render() override;

  // Prepares 2D drawing in the rectangle with pixel coordinates from its top-left corner, y
  // downwards, and one pixel of margin on every side.
  static void set_ortho_viewport(const Extents& extents, const Screen& screen);
  // Prepares 3D drawing in the rectangle with the given perspective.
  static void set_persp_viewport(const Screen& screen, double fovy, double zNear, double zFar, const Extents& extents);

private:
  Screen() = default;
  ~Screen() override = default;

  std::shared_ptr<Extents> m_ownExtents;
};

} // namespace korv
