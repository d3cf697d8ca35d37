/*
 * Keeps two process-wide maps, type to loader and type to group, in a function-local static that
 * is filled on first use. Lookups throw for a type missing from the map they read. register_loader
 * writes into the same maps and can overwrite the built-in entries.
 */
#include "world/objects/component_loader_registry.h"

#include "engine/util/exception.h"
#include "world/components/cmp_activatables.h"
#include "world/components/cmp_basic_projectile.h"
#include "world/components/cmp_biped_anim_chooser.h"
#include "world/components/cmp_health.h"
#include "world/components/cmp_inventory.h"
#include "world/components/cmp_movement.h"
#include "world/components/cmp_orientation.h"
#include "world/components/cmp_ownable.h"
#include "world/components/cmp_position.h"
#include "world/components/cmp_simulation.h"
#include "world/components/cmp_usables.h"
#include "world/yokes/cmp_user_biped_yoke.h"

#include "world/yokes/cmp_parvus_script_yoke.h"

#include <map>
#include <utility>

namespace korv {
namespace {

// The two maps are separate, so a type can have a group but no loader, as the render types have
// until their loaders are registered.
struct RegistryMaps {
  std::map<std::string, ComponentLoader> loaders;
  std::map<std::string, std::string> groups;
};

// Every component type with its group, and the loaders of the world's own components; the game
// registers the loaders of its render components itself.
void fill(RegistryMaps& maps) {
  // The render types are listed here without loaders, so component_group answers for them before
  // any register_loader call.
  static const std::pair<const char*, const char*> groups[] = {
      {"BasicModelRender", "Render"},
      {"BasicProjectile", "Projectile"},
      {"BipedAnimChooser", "AnimChooser"},
      {"CharacterModelRender", "Render"},
      {"ConsumeActivatable", "Activatable"},
      {"Health", "Health"},
      {"Inventory", "Inventory"},
      {"ItemActivatable", "Activatable"},
      {"ParvusScriptYoke", "Yoke"},
      {"Movement", "Movement"},
      {"Orientation", "Orientation"},
      {"Ownable", "Ownable"},
      {"Position", "Simulation"},
      {"ProjectileWeaponUsable", "Usable"},
      {"ScriptedUsable", "Usable"},
      {"Simulation", "Simulation"},
      {"SpriteRender", "Render"},
      {"UserBipedYoke", "Yoke"},
  };
  // "Position" is filed under "Simulation", so it shares that group with the "Simulation" type.
  for (const auto& [type, group] : groups)
    maps.groups.emplace(type, group);

  // What characters have and how they fare; projectiles; the choice of a biped's animation.
  maps.loaders.emplace("BasicProjectile", &CmpBasicProjectile::load);
  maps.loaders.emplace("BipedAnimChooser", &CmpBipedAnimChooser::load);
  maps.loaders.emplace("Health", &CmpHealth::load);
  maps.loaders.emplace("Inventory", &CmpInventory::load);
  maps.loaders.emplace("Ownable", &CmpOwnable::load);

  // Place, body, look frame and movement.
  maps.loaders.emplace("Movement", &CmpMovement::load);
  maps.loaders.emplace("Orientation", &CmpOrientation::load);
  maps.loaders.emplace("Position", &CmpPosition::load);
  maps.loaders.emplace("Simulation", &CmpSimulation::load);

  // What a player picks up, takes or uses, and the player's own yoke.
  maps.loaders.emplace("ConsumeActivatable", &CmpConsumeActivatable::load);
  maps.loaders.emplace("ItemActivatable", &CmpItemActivatable::load);
  maps.loaders.emplace("ProjectileWeaponUsable", &CmpProjectileWeaponUsable::load);
  maps.loaders.emplace("ScriptedUsable", &CmpScriptedUsable::load);
  maps.loaders.emplace("UserBipedYoke", &CmpUserBipedYoke::load);

  // Computer-controlled objects, driven by their scripts.
  maps.loaders.emplace("ParvusScriptYoke", &CmpParvusScriptYoke::load);
}

// The maps, filled on first use.
RegistryMaps& maps() {
  // The lambda runs once, on the first call; C++ guarantees a single initialisation of a
  // function-local static, even when several threads reach it at once.
  static RegistryMaps instance = [] {
    RegistryMaps filled;
    fill(filled);
    return filled;
  }();
  return instance;
}

} // namespace

std::shared_ptr<IObjectComponent> ComponentLoaderRegistry::create_component(const std::string& type,
                                                                            const Properties& properties) {
  const auto& loaders = maps().loaders;
  const auto it = loaders.find(type);
  if (it == loaders.end()) throw Exception("No loader registered for components of type " + type);
  // Errors from the loader itself, such as a missing property, pass through to the caller.
  return it->second(properties);
}

std::string ComponentLoaderRegistry::component_group(const std::string& type) {
  const auto& groups = maps().groups;
  const auto it = groups.find(type);
  if (it == groups.end()) throw Exception("No group specified for components of type: " + type);
  return it->second;
}

void ComponentLoaderRegistry::register_loader(const std::string& type, const std::string& group,
                                              ComponentLoader loader) {
  auto& registry = maps();
  // operator[] overwrites, unlike the emplace calls in fill. Registering "Health" with another
  // group would replace the built-in loader and move the type into the new group.
  registry.loaders[type] = std::move(loader);
  registry.groups[type] = group;
}

} // namespace korv
