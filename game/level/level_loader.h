// The level file loader: the container of a lit or unlit level file, the readers of its Lightmaps,
// ModelNames, SpriteNames and Objects sections, and the checks that its sections agree.
#pragma once

#include "engine/defs/component_property_types.h"
#include "engine/io/line_readers.h"
#include "engine/polygons/polygon.h"
#include "engine/polygons/vertex_types.h"
#include "game/images/image.h"
#include "game/level/level.h"
#include "game/models/resource_manager.h"
#include "world/objects/archetypes.h"
#include "world/objects/object_spec.h"

#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace korv {

class BoundsManager;
class ModelManager;
class ObjectManager;
class SpriteManager;

using LitLevelPolygons = std::vector<std::shared_ptr<Polygon<TexturedLitVector3d, std::string>>>;
using UnlitLevelPolygons = std::vector<std::shared_ptr<Polygon<TexturedVector3d, std::string>>>;

// Makes the geometry renderer of a loaded level. Renderers need OpenGL; a factory without a
// function for the level's kind leaves the level without a renderer, which is how levels load
// headless.
struct GeometryRendererFactory {
  std::function<std::shared_ptr<GeometryRenderer>(const LitLevelPolygons&, const std::vector<Image24Ptr>&)> lit;
  std::function<std::shared_ptr<GeometryRenderer>(const UnlitLevelPolygons&)> unlit;
};

// Where a level's named files are found and how its renderer is made. The default folders are the
// game's resources folders.
struct LevelLoadSettings {
  LevelLoadSettings();

  std::filesystem::path settingsDirectory;
  std::filesystem::path modelsDirectory;
  std::filesystem::path spritesDirectory;
  GeometryRendererFactory rendererFactory;
};

// Reads the level file at the path. Throws "Could not open " + path + " for reading",
// "Unexpected EOF whilst trying to read file type" or path + " is not a valid level file", and
// the messages of the section readers and checks.
std::shared_ptr<Level> load_level(const std::string& path, const LevelLoadSettings& settings = LevelLoadSettings());

// The section sequences that follow the first line of a lit and an unlit level file.
std::shared_ptr<Level> load_lit_level(std::istream& is, const LevelLoadSettings& settings = LevelLoadSettings());
std::shared_ptr<Level> load_unlit_level(std::istream& is, const LevelLoadSettings& settings = LevelLoadSettings());

// Reads "Lightmaps", "{", the count line, that many PNG records, one line feed and "}".
std::vector<Image24Ptr> load_lightmaps_section(std::istream& is);

// The section name and the word that names its entries in messages.
struct ResourceNamesSectionInfo {
  std::string sectionName;
  std::string entryWord;
};
extern const ResourceNamesSectionInfo model_names_section_info;
extern const ResourceNamesSectionInfo sprite_names_section_info;

// Reads the section's names into the manager, each registered without its resource yet (a name
// already present keeps its entry); blank lines are skipped.
template <typename Resource>
void load_resource_names(const ResourceNamesSectionInfo& info, std::istream& is, ResourceManager<Resource>& manager) {
  read_checked_line(is, info.sectionName);
  read_checked_line(is, "{");
  std::string line;
  for (read_trimmed_line(is, line, info.entryWord + " name"); line != "}";
       read_trimmed_line(is, line, info.entryWord + " name")) {
    if (!line.empty()) manager.register_resource(line);
  }
}

// Reads the "Objects" section and creates its objects in a new object manager. Refuses an inventory
// whose items name an object the level does not have.
std::shared_ptr<ObjectManager> load_objects_section(std::istream& is,
                                                    const std::shared_ptr<BoundsManager>& boundsManager,
                                                    const ComponentPropertyTypes& componentPropertyTypes,
                                                    const Archetypes& archetypes,
                                                    const std::shared_ptr<ModelManager>& modelManager,
                                                    const std::shared_ptr<SpriteManager>& spriteManager);

// Reads one "Object" block into a spec, each property typed by the property types.
ObjectSpecification load_object_specification(std::istream& is, const ComponentPropertyTypes& componentPropertyTypes);

// Refuses a level whose sections disagree, with a message that names the mismatch: leaf polygon
// indices outside the polygon lists, a vis table not sized by the empty BSP leaves, an onion tree
// whose map count differs from the definitions' bounds, and fewer lightmaps than lit polygons
// (lightmapCount < 0: an unlit level).
void check_level_sections(const BSPTree& bspTree, int renderPolygonCount, const VisTable<LeafVisState>& visTable,
                          const OnionTree& onionTree, int onionPolygonCount, const BoundsManager& boundsManager,
                          int lightmapCount);

} // namespace korv
