// Sprites: 32-bit pictures drawn as rectangles that turn their face to the viewer, and the manager
// that loads them by name from the sprites folder.
#pragma once

#include "engine/math/vector3.h"
#include "game/images/texture.h"
#include "game/models/resource_manager.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

namespace korv {

// The four corners of a billboard of width × height centred on position and facing the viewer, in
// drawing order: top left, bottom left, bottom right, top right as the viewer sees them (texture
// coordinates (0, 0), (0, 1), (1, 1), (1, 0)). Nothing when the viewer is within 1e-3 of position.
std::optional<std::array<Vector3d, 4>> billboard_corners(double width, double height, const Vector3d& viewer,
                                                         const Vector3d& position);

class Sprite {
public:
  explicit Sprite(const std::shared_ptr<Texture>& texture) : m_texture(texture) {}

  // Draws the billboard with alpha blending; the enable state is put back, the blend function is not.
  void render(double width, double height, const Vector3d& viewer, const Vector3d& position) const;

  const std::shared_ptr<Texture>& texture() const { return m_texture; }

private:
  std::shared_ptr<Texture> m_texture;
};
using SpritePtr = std::shared_ptr<Sprite>;

class SpriteManager : public ResourceManager<Sprite> {
public:
  // Reads "<name>.png" from the game's sprites folder; loading needs a current OpenGL context.
  SpriteManager();
  // Reads "<name>.png" from the given folder.
  explicit SpriteManager(const std::filesystem::path& directory) : m_directory(directory) {}

  SpritePtr load_resource(const std::string& name) override;
  std::string resource_type() const override { return "sprite"; }

  // The point every sprite faces: the camera's eye, set by the level viewer each frame.
  Vector3d viewer_position;

private:
  std::filesystem::path m_directory;
};
using SpriteManagerPtr = std::shared_ptr<SpriteManager>;

} // namespace korv
