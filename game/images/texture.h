// OpenGL textures made from images. A texture keeps its image so it can rebuild itself whenever its
// OpenGL object is gone (for example after the context lost its objects).
#pragma once

#include "game/images/image.h"

#include <memory>

namespace korv {

// Deletes the OpenGL texture object (if it still is one) and the name's storage.
struct TextureDeleter {
  void operator()(unsigned int* name) const;
};

// A mipmapped 2D texture; held by shared_ptr, never copied.
class Texture {
public:
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Makes a new OpenGL texture object, sets its filters (and edge clamping) and uploads the image.
  void reload();
  // Binds the texture to GL_TEXTURE_2D, rebuilding it first if its object was lost.
  void bind();

  // The current OpenGL name (0 before the first reload).
  unsigned int name() const { return m_name ? *m_name : 0; }
  bool clamp() const { return m_clamp; }

protected:
  explicit Texture(bool clamp) : m_clamp(clamp) {}

  // Copies the image into the bound texture, with its mipmaps.
  virtual void upload() = 0;

private:
  bool m_clamp;
  std::shared_ptr<unsigned int> m_name;
};

// A texture of a 24-bit image.
class Image24Texture : public Texture {
public:
  Image24Texture(const Image24Ptr& image, bool clamp);

protected:
  void upload() override;

private:
  Image24Ptr m_image;
};

// A texture of a 32-bit image; never clamped.
class Image32Texture : public Texture {
public:
  explicit Image32Texture(const Image32Ptr& image);

protected:
  void upload() override;

private:
  Image32Ptr m_image;
};

// Check the image's sides (check_texture_dimensions), then make and upload the texture. They need a
// current OpenGL context.
std::shared_ptr<Image24Texture> make_image24_texture(const Image24Ptr& image, bool clamp);
std::shared_ptr<Image32Texture> make_image32_texture(const Image32Ptr& image);

} // namespace korv
