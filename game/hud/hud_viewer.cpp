/*
 * Holds the health-bar geometry, the ammunition text lookup and the viewer's construction; drawing
 * is done separately, using the level kept here.
 */
#include "game/hud/hud_viewer.h"

#include "game/level/level.h"
#include "world/objects/interfaces/icmp_activatable.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/object_lookup.h"
#include "world/objects/object_manager.h"

#include <algorithm>
#include <utility>

namespace korv {

HealthBar health_bar(int health, int maxHealth, int width, int height) {
  HealthBar bar;
  // For an 800 × 600 viewer the frame is right = 340 and bottom = 50; a health of 50 out of 100
  // gives f = 0.5 and fillRight = 170 + 10 = 180.
  bar.right = (2 * width) / 5 + 20;
  bar.bottom = height / 20 + 20;
  if (maxHealth > 0) {
    const double f = std::clamp(static_cast<double>(health) / maxHealth, 0.0, 1.0);
    // The fill is interpolated from the frame's left edge at x = 20 (f = 0) to its right edge (f =
    // 1).
    bar.fillRight = f * bar.right + (1 - f) * 20;
  }
  return bar;
}

std::optional<std::string> ammo_text(const ObjectManager& objectManager) {
  const auto inventory = objectManager.get_component<ICmpInventory>(PLAYER_OBJECT);
  if (!inventory) return std::nullopt;
  const ObjectID item = inventory->active_item();
  if (item == NO_OBJECT) return std::nullopt;
  const auto usable = objectManager.get_component<ICmpAmmoNeedingUsable>(item);
  if (!usable) return std::nullopt;
  return "Ammo: " + std::to_string(inventory->consumables_count(usable->ammo_type()));
}

HUDViewer::HUDViewer(std::shared_ptr<Level> level) : m_level(std::move(level)) {}

HUDViewer::~HUDViewer() = default;

} // namespace korv
