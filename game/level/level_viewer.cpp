/*
 * Draws the 3D view in the component's fitted rectangle. render sets a perspective viewport and
 * calls render_level, which updates the camera, aims the model-view matrix with gluLookAt and
 * draws the level's visible polygons and then its objects; render then switches to an orthographic
 * viewport for a white outline. Each drawing step saves the OpenGL state it changes, restores it
 * on the normal path and also when an exception passes through, and then rethrows.
 */
#include "game/level/level_viewer.h"

#include "engine/util/exception.h"
#include "game/gui/screen.h"
#include "game/level/camera.h"
#include "game/level/geometry_renderer.h"
#include "game/level/level.h"
#include "game/level/visible_polygons.h"
#include "game/models/sprite.h"
#include "world/objects/interfaces/icmp_render.h"
#include "world/objects/object_lookup.h"
#include "world/objects/object_manager.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <utility>

namespace korv {

LevelViewer::LevelViewer(std::shared_ptr<Level> level, std::shared_ptr<Camera> camera)
    : m_level(std::move(level)), m_camera(std::move(camera)) {}

LevelViewer::~LevelViewer() = default;

void LevelViewer::render() {
  if (!extents()) return; // not fitted yet: there is no rectangle to draw in
  const Extents& area = *extents();
  const Screen& screen = Screen::instance();

  // The level is drawn in the perspective viewport first; the outline comes after the switch to
  // the orthographic one, so it is drawn over the scene.
  Screen::set_persp_viewport(screen, 45, 0.1, 4096, area);
  render_level();

  Screen::set_ortho_viewport(area, screen);
  // Width and height come from the rectangle's edges (left 10, right 110 gives a width of 100);
  // the outline's corners are given from (0, 0).
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  glColor3d(1, 1, 1);
  glBegin(GL_LINE_LOOP);
  glVertex2d(0, 0);
  glVertex2d(width, 0);
  glVertex2d(width, height);
  glVertex2d(0, height);
  glEnd();
}

void LevelViewer::render_level() {
  // Saves the enable, polygon and depth state so that the back-face culling and LEQUAL depth test
  // set here do not carry over into later GUI drawing.
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);

  // An exception still pops the attribute stack before it passes on, so pushes and pops stay
  // paired.
  try {
    m_camera->update();
    const Vector3d eye = m_camera->eye(), at = m_camera->at(), up = m_camera->up();
    gluLookAt(eye.x, eye.y, eye.z, at.x, at.y, at.z, up.x, up.y, up.z);

    // A level loaded with no renderer skips its geometry but still draws its objects.
    if (const auto& renderer = m_level->geometry_renderer()) renderer->render(visible_polygon_indices(*m_level, eye));
    render_objects();
  } catch (...) {
    glPopAttrib();
    throw;
  }
  glPopAttrib();
}

void LevelViewer::render_objects() {
  // Pushed separately so that object renders, which can change polygon mode and culling, leave the
  // level's settings as they were.
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
  try {
    const ObjectManager& objects = *m_level->object_manager();
    if (const auto& sprites = objects.sprite_manager()) sprites->viewer_position = m_camera->eye();

    std::shared_ptr<ICmpModelRender> player;
    for (const ObjectID& id : objects.group("Renderables")) {
      // Only in first person is the player held back; in any other view it is drawn through its
      // ICmpRender component like every other renderable.
      if (id == PLAYER_OBJECT && m_camera->is_first_person()) {
        player = objects.get_component<ICmpModelRender>(id);
        if (!player) {
          throw Exception("For the player to be renderable in first-person, it must have a ModelRender component");
        }
      } else {
        objects.get_component<ICmpRender>(id)->render();
      }
    }
    // The player's own view of itself goes over everything else.
    if (player) player->render_first_person();
  } catch (...) {
    glPopAttrib();
    throw;
  }
  glPopAttrib();
}

} // namespace korv
