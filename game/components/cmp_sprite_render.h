// Draws an object as a flat picture that always faces the eye.
#pragma once

#include "world/objects/interfaces/icmp_render.h"

#include <memory>
#include <string>

namespace korv {

class CmpSpriteRender : public ICmpRender {
public:
  CmpSpriteRender(std::string spriteName, double width, double height);

  // Reads "Height", "Width", then "SpriteName".
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);
  Properties save() const override;
  static std::string static_type_name() { return "SpriteRender"; }
  std::string own_type() const override { return static_type_name(); }
  // Requires Position.
  void check_dependencies() override;

  // Draws the sprite at the object's position, facing the sprite manager's viewer position.
  void render() override;

  const std::string& sprite_name() const { return m_spriteName; }
  double width() const { return m_width; }
  double height() const { return m_height; }

private:
  std::string m_spriteName;
  double m_width;
  double m_height;
};

} // namespace korv
