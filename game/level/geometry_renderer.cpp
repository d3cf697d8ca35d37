/*
 * Builds the lit and unlit geometry renderers. Each constructor gathers the distinct texture names
 * of its polygons and loads them through load_level_textures, which fills the base class's texture
 * map. The lit renderer first checks that there are enough lightmaps, then makes one clamped
 * texture per lightmap in order, so that texture i belongs to polygon i. The factory functions
 * hand the renderers back as their base type.
 */
#include "game/level/geometry_renderer.h"

#include "engine/util/exception.h"
#include "engine/util/resource_directories.h"
#include "game/images/png_loading.h"
#include "game/images/texture.h"

#include <string>

namespace korv {

namespace {

template <typename Poly> std::set<std::string> texture_names(const std::vector<std::shared_ptr<Poly>>& polygons) {
  // A set removes duplicates, so polygons named "wall", "floor" and "wall" cause two loads, not
  // three.
  std::set<std::string> names;
  for (const auto& polygon : polygons)
    names.insert(polygon->auxiliary_data());
  return names;
}

} // namespace

void load_level_textures(const std::set<std::string>& names, GeometryRenderer& renderer) {
  const std::filesystem::path directory = determine_textures_directory();
  for (const std::string& name : names) {
    // Level textures are always PNG files, whatever the name says.
    std::filesystem::path path = join_resource_name(directory, name);
    path += ".png";
    // Names come from a set, so each entry is written once; a throw leaves the textures loaded
    // before it in the map.
    renderer.m_textures[name] = make_image24_texture(load_png24(path.string()), false);
  }
}

LitGeometryRenderer::LitGeometryRenderer(const LitRenderPolygons& polygons, const std::vector<Image24Ptr>& lightmaps)
    : m_polygons(polygons) {
  // The count is checked before any texture is loaded, so a short lightmap list causes no OpenGL
  // work.
  if (lightmaps.size() < m_polygons.size()) {
    throw Exception("The level has " + std::to_string(m_polygons.size()) + " lit polygons but only " +
                    std::to_string(lightmaps.size()) + " lightmaps");
  }
  load_level_textures(texture_names(m_polygons), *this);
  m_lightmapTextures.reserve(lightmaps.size());
  // Every lightmap becomes a texture, including any past the last polygon.
  for (const Image24Ptr& lightmap : lightmaps)
    m_lightmapTextures.push_back(make_image24_texture(lightmap, true));
}

UnlitGeometryRenderer::UnlitGeometryRenderer(const UnlitRenderPolygons& polygons) : m_polygons(polygons) {
  load_level_textures(texture_names(m_polygons), *this);
}

std::shared_ptr<GeometryRenderer> make_lit_geometry_renderer(const LitRenderPolygons& polygons,
                                                             const std::vector<Image24Ptr>& lightmaps) {
  return std::make_shared<LitGeometryRenderer>(polygons, lightmaps);
}

std::shared_ptr<GeometryRenderer> make_unlit_geometry_renderer(const UnlitRenderPolygons& polygons) {
  return std::make_shared<UnlitGeometryRenderer>(polygons);
}

} // namespace korv
