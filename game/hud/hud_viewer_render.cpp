#include "engine/util/exception.h"
#include "game/gui/screen.h"
#include "game/hud/hud_viewer.h"
#include "game/hud/text_renderer.h"
#include "game/level/level.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/object_lookup.h"
#include "world/objects/object_manager.h"

#include <GL/glew.h>

namespace korv {

void HUDViewer::render() {
  if (!extents()) return; // not fitted yet: there is no rectangle to draw in
  const Extents& area = *extents();
  Screen::set_ortho_viewport(area, Screen::instance());
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  try {
    render_ammo(height);
    render_health(width, height);
  } catch (...) {
    glPopAttrib();
    throw;
  }
  glPopAttrib();
}

void HUDViewer::render_ammo(int height) {
  try {
    const std::optional<std::string> text = ammo_text(*m_level->object_manager());
    if (!text) return;
    // The renderer's lists are built for this frame, from the face's font that the process keeps
    // (rasterised once), and deleted at its end.
    const TextRenderer renderer("Impact");
    const int textHeight = renderer.text_extent(*text).second;
    renderer.render(20, height - 20 - textHeight, TextColour{1, 1, 1}, *text);
  } catch (const Exception&) {
    // The count is left out of this frame.
  }
}

void HUDViewer::render_health(int width, int height) {
  const auto health = m_level->object_manager()->get_component<ICmpHealth>(PLAYER_OBJECT);
  if (!health) return;
  const HealthBar bar = health_bar(health->health(), health->max_health(), width, height);

  if (bar.fillRight) {
    glColor3d(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex2d(20, 20);
    glVertex2d(*bar.fillRight, 20);
    glVertex2d(*bar.fillRight, bar.bottom);
    glVertex2d(20, bar.bottom);
    glEnd();
  }
  glColor3d(1, 1, 1);
  glBegin(GL_LINE_LOOP);
  glVertex2d(20, 20);
  glVertex2d(bar.right, 20);
  glVertex2d(bar.right, bar.bottom);
  glVertex2d(20, bar.bottom);
  glEnd();
}

} // namespace korv
