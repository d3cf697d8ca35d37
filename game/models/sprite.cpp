/*
 * Computes the corners of a rectangle that faces the viewer, and loads sprite textures by name
 * through the resource manager.
 */
#include "game/models/sprite.h"

#include "engine/util/resource_directories.h"
#include "game/images/image_loading.h"

namespace korv {

// Frames the view: d runs from position to the viewer, right is perpendicular to z and d, and up
// is perpendicular to both; each corner is position moved by half the width along right and half
// the height along up.
std::optional<std::array<Vector3d, 4>> billboard_corners(double width, double height, const Vector3d& viewer,
                                                         const Vector3d& position) {
  Vector3d d = viewer - position;
  if (d * d < 1e-6) return std::nullopt;
  d.normalize();
  Vector3d right = cross(Vector3d(0, 0, 1), d);
  // Seen from straight above or below, the right axis comes from x instead of up.
  if (right * right < 1e-6) right = cross(Vector3d(1, 0, 0), d);
  right.normalize();
  const Vector3d up = cross(d, right);
  const Vector3d r = right * (width * 0.5);
  const Vector3d u = up * (height * 0.5);
  return std::array<Vector3d, 4>{position - r + u, position - r - u, position + r - u, position + r + u};
}

SpriteManager::SpriteManager() : m_directory(determine_sprites_directory()) {}

SpritePtr SpriteManager::load_resource(const std::string& name) {
  const Image32Ptr image = load_image32(join_resource_name(m_directory, name + ".png").string());
  return std::make_shared<Sprite>(make_image32_texture(image));
}

} // namespace korv
