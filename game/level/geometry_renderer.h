// The renderers of a level's render polygons: lit polygons drawn with their texture and lightmap on
// two texture units, or unlit polygons with their texture alone. Both load the level's textures
// ("<name>.png" in the textures directory) once per name when they are built.
#pragma once

#include "engine/polygons/polygon.h"
#include "engine/polygons/vertex_types.h"
#include "game/images/image.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace korv {

class Texture;

// Render polygons of lit and unlit levels; the auxiliary data is the texture name.
using LitRenderPolygon = Polygon<TexturedLitVector3d, std::string>;
using UnlitRenderPolygon = Polygon<TexturedVector3d, std::string>;
using LitRenderPolygons = std::vector<std::shared_ptr<LitRenderPolygon>>;
using UnlitRenderPolygons = std::vector<std::shared_ptr<UnlitRenderPolygon>>;

// Draws render polygons by their index in the level's Polygons section. Renderers need a current
// OpenGL context from their construction on.
class GeometryRenderer {
public:
  using TextureMap = std::map<std::string, std::shared_ptr<Texture>>;

  virtual ~GeometryRenderer() = default;
  GeometryRenderer(const GeometryRenderer&) = delete;
  GeometryRenderer& operator=(const GeometryRenderer&) = delete;

  // Draws those polygons in the given order (an index may come more than once).
  virtual void render(const std::vector<int>& polygonIndices) = 0;

  // The level textures by name.
  const TextureMap& textures() const { return m_textures; }

protected:
  GeometryRenderer() = default;

private:
  friend void load_level_textures(const std::set<std::string>& names, GeometryRenderer& renderer);
  TextureMap m_textures;
};

// Loads "<name>.png" from the textures directory for each name, unclamped, and stores it under the
// name. A name that is unsafe, missing, undecodable or of bad sides throws and stores nothing more.
void load_level_textures(const std::set<std::string>& names, GeometryRenderer& renderer);

// Lit polygons: each modulated by its own lightmap (lightmap i belongs to polygon i).
class LitGeometryRenderer : public GeometryRenderer {
public:
  // Throws when there are fewer lightmaps than polygons; the lightmap textures are clamped.
  LitGeometryRenderer(const LitRenderPolygons& polygons, const std::vector<Image24Ptr>& lightmaps);

  void render(const std::vector<int>& polygonIndices) override;

  const LitRenderPolygons& polygons() const { return m_polygons; }
  const std::vector<std::shared_ptr<Texture>>& lightmap_textures() const { return m_lightmapTextures; }

private:
  LitRenderPolygons m_polygons;
  std::vector<std::shared_ptr<Texture>> m_lightmapTextures;
};

// Unlit polygons, drawn with their texture alone.
class UnlitGeometryRenderer : public GeometryRenderer {
public:
  explicit UnlitGeometryRenderer(const UnlitRenderPolygons& polygons);

  void render(const std::vector<int>& polygonIndices) override;

  const UnlitRenderPolygons& polygons() const { return m_polygons; }

private:
  UnlitRenderPolygons m_polygons;
};

// The renderers as their base, for the level loader.
std::shared_ptr<GeometryRenderer> make_lit_geometry_renderer(const LitRenderPolygons& polygons,
                                                             const std::vector<Image24Ptr>& lightmaps);
std::shared_ptr<GeometryRenderer> make_unlit_geometry_renderer(const UnlitRenderPolygons& polygons);

} // namespace korv
