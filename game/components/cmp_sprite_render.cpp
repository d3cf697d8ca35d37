/*
 * Draws an object as a sprite of a stored name and size, and reads and writes those as properties.
 * Each render looks the sprite up by name in the object manager's SpriteManager. It draws at the
 * object's Position and passes the manager's viewer_position, so the sprite faces the eye.
 */
#include "game/components/cmp_sprite_render.h"

#include "game/models/sprite.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/object_manager.h"

#include <utility>

namespace korv {

CmpSpriteRender::CmpSpriteRender(std::string spriteName, double width, double height)
    : m_spriteName(std::move(spriteName)), m_width(width), m_height(height) {}

std::shared_ptr<IObjectComponent> CmpSpriteRender::load(const Properties& properties) {
  // The properties are read in a different order from the constructor's arguments; width and
  // height are swapped back in the call below.
  const double height = properties.get_actual<double>("Height");
  const double width = properties.get_actual<double>("Width");
  const std::string& spriteName = properties.get_actual<std::string>("SpriteName");
  return std::make_shared<CmpSpriteRender>(spriteName, width, height);
}

Properties CmpSpriteRender::save() const {
  Properties properties;
  properties.set("Height", m_height);
  properties.set("SpriteName", m_spriteName);
  properties.set("Width", m_width);
  return properties;
}

void CmpSpriteRender::check_dependencies() { check_dependency<ICmpPosition>(); }

void CmpSpriteRender::render() {
  const ObjectManager& manager = *object_manager();
  const Vector3d& position = manager.get_component<ICmpPosition>(object_id())->position();
  const SpriteManager& sprites = *manager.sprite_manager();
  // The sprite is looked up by name on every render rather than kept.
  sprites.get(m_spriteName)->render(m_width, m_height, sprites.viewer_position, position);
}

} // namespace korv
