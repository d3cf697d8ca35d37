// The heads-up display drawn over the level view: the player's ammunition count for the active item
// and the player's health as a red bar in a white frame.
#pragma once

#include "game/gui/gui_component.h"

#include <memory>
#include <optional>
#include <string>

namespace korv {

class Level;
class ObjectManager;

// The health bar in the viewer's pixel frame (origin top left, y down): the frame spans x from 20 to
// right and y from 20 to bottom; the red fill spans x from 20 to fillRight, and is absent when the
// maximum health is not positive.
struct HealthBar {
  int right = 0;
  int bottom = 0;
  std::optional<double> fillRight;
};

// The bar for a viewer of the given size. The filled fraction is health / maximum clamped to
// [0, 1], so the fill never leaves the frame; a maximum of 0 or less leaves the frame empty.
HealthBar health_bar(int health, int maxHealth, int width, int height);

// "Ammo: " and the count of the ammunition that the player's active item spends; nothing when the
// player has no inventory, no active item, or an item that needs no ammunition. Throws
// "Invalid object ID: " + id when the player or its item is gone.
std::optional<std::string> ammo_text(const ObjectManager& objectManager);

class HUDViewer : public GUIComponent {
public:
  explicit HUDViewer(std::shared_ptr<Level> level);
  ~HUDViewer() override;

  // Draws the ammunition count, then the health bar, in the fitted rectangle.
  void render() override;

  const std::shared_ptr<Level>& level() const { return m_level; }

private:
  // The text at the bottom left; any Exception (the player gone, a font that cannot be built) only
  // leaves it out of this frame.
  void render_ammo(int height);
  // The bar at the top left; a missing player ends the frame's render with its Exception.
  void render_health(int width, int height);

  std::shared_ptr<Level> m_level;
};

} // namespace korv
