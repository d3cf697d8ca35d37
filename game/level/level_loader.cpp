/*
 * Loads a level file. The first line chooses the lit or the unlit format, and the sections are
 * then read in a fixed order: render polygons, BSP tree, portals, vis table, lightmaps (lit levels
 * only), onion polygons, onion tree, onion portals, navigation, definitions, model and sprite
 * names, and objects. Every cross-section index is checked before models, sprites and objects are
 * built. Objects are queued while their specifications are read and created together, and
 * inventories are checked afterwards. A renderer is made last, and only when the settings supply a
 * factory for that format.
 */
#include "game/level/level_loader.h"

#include "engine/bounds/bounds_manager.h"
#include "engine/io/definitions_specifier_section.h"
#include "engine/io/fields.h"
#include "engine/io/line_readers.h"
#include "engine/io/vis_table_section.h"
#include "engine/nav/nav_section.h"
#include "engine/polygons/col_poly_aux_data.h"
#include "engine/polygons/onion_portal_info.h"
#include "engine/polygons/polygon_text.h"
#include "engine/polygons/portal_info.h"
#include "engine/properties/typed_property.h"
#include "engine/trees/bsp_tree.h"
#include "engine/trees/onion_tree.h"
#include "engine/util/exception.h"
#include "engine/util/number_conversion.h"
#include "engine/util/resource_directories.h"
#include "game/images/png_loading.h"
#include "game/models/model_manager.h"
#include "game/models/sprite.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/object_manager.h"
#include "world/scripting/asx_engine.h"
#include "world/yokes/parvus_script_yoke.h"

#include <fstream>
#include <set>
#include <utility>

namespace korv {

// Each pairs the header of a resource-names section with the kind of resource it lists.
const ResourceNamesSectionInfo model_names_section_info{"ModelNames", "model"};
const ResourceNamesSectionInfo sprite_names_section_info{"SpriteNames", "sprite"};

// Directories are resolved when the settings are made; rendererFactory stays empty, so the level
// is loaded headless unless a caller sets it.
LevelLoadSettings::LevelLoadSettings()
    : settingsDirectory(determine_settings_directory()), modelsDirectory(determine_models_directory()),
      spritesDirectory(determine_sprites_directory()) {}

namespace {

// The script types that yoke scripts of a level may use are registered with the level's script
// engine here, before any object (and so any scripted yoke) is created.
void register_level_script_types(ASXEngine& engine) { ParvusScriptYoke::register_for_scripting(engine); }

// Every polygon index a leaf names must lie in [0, polygonCount): with 10 polygons, index 10 in
// leaf 3 throws "BSP leaf 3 names the polygon 10 of 10 polygons".
template <typename Tree>
void check_leaf_polygons(const Tree& tree, int polygonCount, const std::string& treeName,
                         const std::string& polygonsName) {
  for (int leaf = 0; leaf < tree.leaf_count(); ++leaf) {
    for (const int polygon : tree.leaf(leaf).polygon_indices()) {
      if (polygon < 0 || polygon >= polygonCount) {
        throw Exception(treeName + " leaf " + std::to_string(leaf) + " names the polygon " + std::to_string(polygon) +
                        " of " + std::to_string(polygonCount) + " " + polygonsName);
      }
    }
  }
}

// An inventory's items are objects of the level; one that names no object would fail the first
// frame that looks at it.
void check_inventory_items(const ObjectManager& objectManager) {
  for (const ObjectID id : objectManager.object_ids()) {
    // Objects without an inventory are skipped; the items are read from the component's saved
    // "Items" property.
    const auto inventory = objectManager.get_component<ICmpInventory>(id);
    if (!inventory) continue;
    const Properties saved = inventory->save();
    for (const ObjectID item : saved.get_actual<std::set<ObjectID>>("Items")) {
      if (!objectManager.object_exists(item)) {
        throw Exception("The inventory of object " + std::to_string(id.value()) + " names the object " +
                        std::to_string(item.value()) + ", which the level does not have");
      }
    }
  }
}

// What every level file holds after its render polygons (and lightmaps), up to the level itself.
template <typename RenderPolygons>
std::shared_ptr<Level> load_level_sections(std::istream& is, const LevelLoadSettings& settings, bool lit) {
  // Each reader consumes its own section, so these calls must follow the order of the sections in
  // the file.
  RenderPolygons polygons;
  load_polygons_section(is, "Polygons", polygons);
  std::shared_ptr<BSPTree> bspTree = load_bsp_tree_section(is);
  PortalPolygons portals;
  load_polygons_section(is, "Portals", portals);
  std::shared_ptr<VisTable<LeafVisState>> visTable = load_vis_table_section(is);
  std::vector<Image24Ptr> lightmaps;
  // Only lit files have a lightmaps section, placed between the vis table and the onion polygons.
  if (lit) lightmaps = load_lightmaps_section(is);
  OnionPolygons onionPolygons;
  load_polygons_section(is, "OnionPolygons", onionPolygons);
  std::shared_ptr<OnionTree> onionTree = load_onion_tree_section(is);
  OnionPortalPolygons onionPortals;
  load_polygons_section(is, "OnionPortals", onionPortals);
  // The navigation section receives the onion polygon count, so the onion sections must be read
  // before it.
  std::shared_ptr<NavManager> navManager = load_nav_section(is, static_cast<int>(onionPolygons.size()));

  const std::string definitionsName = load_definitions_specifier_section(is);
  std::shared_ptr<BoundsManager> boundsManager;
  ComponentPropertyTypes componentPropertyTypes;
  Archetypes archetypes;
  // The definitions file named by the level is found in the settings directory; it supplies the
  // bounds, property types and archetypes used by the checks and by the objects.
  load_definitions(join_resource_name(settings.settingsDirectory, definitionsName).string(), boundsManager,
                   componentPropertyTypes, archetypes);

  // Every index one section holds into another is checked before anything is built on them.
  check_level_sections(*bspTree, static_cast<int>(polygons.size()), *visTable, *onionTree,
                       static_cast<int>(onionPolygons.size()), *boundsManager,
                       lit ? static_cast<int>(lightmaps.size()) : -1);

  // Models and sprites are loaded in full before the objects, whose manager is given both.
  auto modelManager = std::make_shared<ModelManager>(settings.modelsDirectory);
  load_resource_names(model_names_section_info, is, *modelManager);
  load_all_resources(*modelManager);
  auto spriteManager = std::make_shared<SpriteManager>(settings.spritesDirectory);
  load_resource_names(sprite_names_section_info, is, *spriteManager);
  load_all_resources(*spriteManager);

  std::shared_ptr<ObjectManager> objectManager =
      load_objects_section(is, boundsManager, componentPropertyTypes, archetypes, modelManager, spriteManager);

  std::shared_ptr<GeometryRenderer> renderer;
  // if constexpr keeps each factory call in the branch whose polygon type it accepts; an empty
  // factory leaves the renderer null.
  if constexpr (std::is_same_v<RenderPolygons, LitLevelPolygons>) {
    if (settings.rendererFactory.lit) renderer = settings.rendererFactory.lit(polygons, lightmaps);
  } else {
    if (settings.rendererFactory.unlit) renderer = settings.rendererFactory.unlit(polygons);
  }
  return std::make_shared<Level>(std::move(renderer), std::move(bspTree), std::move(portals), std::move(visTable),
                                 std::move(onionPolygons), std::move(onionTree), std::move(onionPortals),
                                 std::move(navManager), std::move(objectManager));
}

} // namespace

std::shared_ptr<Level> load_level(const std::string& path, const LevelLoadSettings& settings) {
  std::ifstream file(path, std::ios::binary);
  // The stream is binary because lightmap records hold raw PNG bytes after the text lines.
  if (!file) throw Exception("Could not open " + path + " for reading");
  std::string magic;
  read_line(file, magic, "file type");
  // Only the first line decides the format; any other value is rejected.
  if (magic == "KBSPL") return load_lit_level(file, settings);
  if (magic == "KBSPU") return load_unlit_level(file, settings);
  throw Exception(path + " is not a valid level file");
}

std::shared_ptr<Level> load_lit_level(std::istream& is, const LevelLoadSettings& settings) {
  return load_level_sections<LitLevelPolygons>(is, settings, true);
}

std::shared_ptr<Level> load_unlit_level(std::istream& is, const LevelLoadSettings& settings) {
  return load_level_sections<UnlitLevelPolygons>(is, settings, false);
}

std::vector<Image24Ptr> load_lightmaps_section(std::istream& is) {
  read_checked_line(is, "Lightmaps");
  read_checked_line(is, "{");
  std::string line;
  read_line(is, line, "lightmap count");
  const int count = to_number<int>(line, "The lightmap count was not an integer");
  // A negative count is refused, while zero gives an empty list.
  if (count < 0) throw Exception("The lightmap count was negative");
  // The list grows with the records actually read; each record is read in pieces by the PNG reader,
  // so neither the count nor a record length can allocate more than the stream holds.
  std::vector<Image24Ptr> lightmaps;
  for (int i = 0; i < count; ++i)
    lightmaps.push_back(load_png24_from_stream(is));
  // After the last record's bytes, exactly one newline must come before the closing line.
  if (is.get() != '\n') throw Exception("Expected newline after lightmaps");
  read_checked_line(is, "}");
  return lightmaps;
}

std::shared_ptr<ObjectManager> load_objects_section(std::istream& is,
                                                    const std::shared_ptr<BoundsManager>& boundsManager,
                                                    const ComponentPropertyTypes& componentPropertyTypes,
                                                    const Archetypes& archetypes,
                                                    const std::shared_ptr<ModelManager>& modelManager,
                                                    const std::shared_ptr<SpriteManager>& spriteManager) {
  // Each level gets its own script engine, with its types registered before the object manager and
  // any scripted yoke exist.
  auto scriptEngine = std::make_shared<ASXEngine>();
  register_level_script_types(*scriptEngine);
  auto objectManager = std::make_shared<ObjectManager>(scriptEngine, archetypes, boundsManager, componentPropertyTypes,
                                                       modelManager, spriteManager);
  read_checked_line(is, "Objects");
  read_checked_line(is, "{");
  const int count = read_typed_field<int>(is, "Count");
  // A zero or negative Count reads no objects.
  for (int i = 0; i < count; ++i)
    objectManager->queue_for_creation(load_object_specification(is, componentPropertyTypes));
  // Every specification is queued before any object is created; the destruction queue is then
  // flushed, so the check below sees the objects as both queues left them.
  objectManager->flush_creation_queue();
  objectManager->flush_destruction_queue();
  read_checked_line(is, "}");
  // The check runs after creation because an item may be an object specified later in the section.
  check_inventory_items(*objectManager);
  return objectManager;
}

ObjectSpecification load_object_specification(std::istream& is, const ComponentPropertyTypes& componentPropertyTypes) {
  read_checked_trimmed_line(is, "Object");
  read_checked_trimmed_line(is, "{");
  ObjectSpecification spec;
  std::string line;
  for (read_trimmed_line(is, line, "object component name"); line != "}";
       read_trimmed_line(is, line, "object component name")) {
    // Blank lines are skipped, which also makes line.back() below valid.
    if (line.empty()) continue;
    Properties properties;
    std::string type = line;
    // A component line ending in ';', such as "Health;", adds that component with no properties;
    // otherwise a braced block of property lines follows.
    if (line.back() == ';') {
      type.pop_back();
    } else {
      read_checked_trimmed_line(is, "{");
      for (read_trimmed_line(is, line, "object component property"); line != "}";
           read_trimmed_line(is, line, "object component property")) {
        const auto [name, value] = parse_field("", line);
        // Each value's type is looked up by component type and property name before it is parsed
        // into the properties.
        set_typed_property(properties, name, componentPropertyTypes.property_type(type, name), value);
      }
    }
    spec.add_component(type, properties);
  }
  return spec;
}

void check_level_sections(const BSPTree& bspTree, int renderPolygonCount, const VisTable<LeafVisState>& visTable,
                          const OnionTree& onionTree, int onionPolygonCount, const BoundsManager& boundsManager,
                          int lightmapCount) {
  check_leaf_polygons(bspTree, renderPolygonCount, "BSP", "polygons");
  // The vis table has one row per empty BSP leaf, which find_visible_leaves relies on when it
  // indexes rows by the eye's leaf.
  if (visTable.size() != bspTree.empty_leaf_count()) {
    throw Exception("The vis table has " + std::to_string(visTable.size()) + " rows for " +
                    std::to_string(bspTree.empty_leaf_count()) + " empty BSP leaves");
  }
  check_leaf_polygons(onionTree, onionPolygonCount, "Onion", "onion polygons");
  // The onion tree must hold one collision map for each bounds in the definitions.
  if (onionTree.map_count() != boundsManager.bounds_count()) {
    throw Exception("The onion tree has " + std::to_string(onionTree.map_count()) + " collision maps for " +
                    std::to_string(boundsManager.bounds_count()) + " bounds in the definitions");
  }
  // Records past the last lit polygon are read and not used.
  if (lightmapCount >= 0 && lightmapCount < renderPolygonCount) {
    // An unlit level passes -1, which skips this check; with 6 lit polygons, 5 lightmaps throw
    // while 7 are accepted.
    throw Exception("The level has " + std::to_string(lightmapCount) + " lightmaps for " +
                    std::to_string(renderPolygonCount) + " lit polygons");
  }
}

} // namespace korv
