/*
 * Draws render polygons in immediate mode. Each render first checks every index, then pushes the
 * attribute groups it changes, binds each polygon's textures, sends its vertices and pops the
 * state. The lit path uses two texture units, giving texture times lightmap; the unlit path uses
 * one unit.
 */
#include "game/level/geometry_renderer.h"

#include "engine/util/exception.h"
#include "game/images/texture.h"

#include <GL/glew.h>

#include <string>

namespace korv {

namespace {

// Indices come from the level's trees; one past the polygons would read outside them.
template <typename Poly>
void check_indices(const std::vector<int>& polygonIndices, const std::vector<std::shared_ptr<Poly>>& polygons) {
  // The whole list is checked before drawing starts, so a bad index throws before any OpenGL state
  // is touched; with 10 polygons, the index 10 throws "No render polygon 10 among 10".
  for (int index : polygonIndices) {
    if (index < 0 || static_cast<std::size_t>(index) >= polygons.size()) {
      throw Exception("No render polygon " + std::to_string(index) + " among " + std::to_string(polygons.size()));
    }
  }
}

} // namespace

void LitGeometryRenderer::render(const std::vector<int>& polygonIndices) {
  check_indices(polygonIndices, m_polygons);
  // These bits cover the enables and texture environments changed below, which the pop restores.
  glPushAttrib(GL_TEXTURE_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT);

  // Unit 0 gives the surface's texture, unit 1 multiplies it by the lightmap.
  glActiveTextureARB(GL_TEXTURE0_ARB);
  glEnable(GL_TEXTURE_2D);
  // REPLACE takes the colour from the texture alone, and MODULATE on unit 1 then multiplies it by
  // the lightmap.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glActiveTextureARB(GL_TEXTURE1_ARB);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glColor3d(1, 1, 1);

  for (int index : polygonIndices) {
    const LitRenderPolygon& polygon = *m_polygons[index];
    glActiveTextureARB(GL_TEXTURE0_ARB);
    // at throws for a name with no texture; the constructor loaded every name its polygons use.
    textures().at(polygon.auxiliary_data())->bind();
    glActiveTextureARB(GL_TEXTURE1_ARB);
    // The lightmap index equals the polygon index, which the constructor's count check keeps
    // within range.
    m_lightmapTextures[index]->bind();
    glBegin(GL_POLYGON);
    for (const TexturedLitVector3d& v : polygon.vertices()) {
      // Each vertex carries two coordinate pairs: u, v for the surface texture and lu, lv for the
      // lightmap.
      glMultiTexCoord2dARB(GL_TEXTURE0_ARB, v.u, v.v);
      glMultiTexCoord2dARB(GL_TEXTURE1_ARB, v.lu, v.lv);
      glVertex3d(v.x, v.y, v.z);
    }
    glEnd();
  }

  glActiveTextureARB(GL_TEXTURE1_ARB);
  glDisable(GL_TEXTURE_2D);
  glActiveTextureARB(GL_TEXTURE0_ARB);
  glPopAttrib();
}

void UnlitGeometryRenderer::render(const std::vector<int>& polygonIndices) {
  check_indices(polygonIndices, m_polygons);
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
  glEnable(GL_TEXTURE_2D);
  // White leaves the texture's colour unchanged under the default MODULATE environment.
  glColor3d(1, 1, 1);
  for (int index : polygonIndices) {
    const UnlitRenderPolygon& polygon = *m_polygons[index];
    textures().at(polygon.auxiliary_data())->bind();
    glBegin(GL_POLYGON);
    for (const TexturedVector3d& v : polygon.vertices()) {
      // Only the active unit receives coordinates, which is unit 0 as the single texture.
      glTexCoord2d(v.u, v.v);
      glVertex3d(v.x, v.y, v.z);
    }
    glEnd();
  }
  glPopAttrib();
}

} // namespace korv
