/*
 * Turns 24-bit and 32-bit images into mipmapped OpenGL textures. Each texture keeps its image and
 * holds its OpenGL name in a shared_ptr whose deleter frees the object. bind calls reload whenever
 * that name is absent or no longer a texture. reload makes a fresh object, sets its filters and
 * calls the virtual upload, which packs the pixels into bytes and builds the mipmaps. The factory
 * functions check the image's sides before any OpenGL work is done.
 */
#include "game/images/texture.h"

#include "engine/util/exception.h"
#include "game/images/texture_dimensions.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <string>
#include <type_traits>
#include <vector>

namespace korv {

namespace {

// Builds the mipmaps of tightly packed pixel data: rows of 3-byte pixels need not be 4-byte
// aligned (a 2-pixel row is 6 bytes), so the unpack alignment is 1 while uploading.
void build_mipmaps(int components, int width, int height, GLenum format, const std::vector<unsigned char>& data) {
  GLint alignment = 4;
  // Saves the current unpack alignment so that switching to 1 stays local to this call.
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint result =
      gluBuild2DMipmaps(GL_TEXTURE_2D, components, width, height, format, GL_UNSIGNED_BYTE, data.data());
  // The alignment is put back before the result is checked, so a failed build still leaves the
  // state as it was found.
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  // gluBuild2DMipmaps returns 0 on success and a GLU error code otherwise; gluErrorString turns
  // that code into the message text.
  if (result != 0) {
    throw Exception(std::string("Could not build the texture's mipmaps: ") +
                    reinterpret_cast<const char*>(gluErrorString(static_cast<GLenum>(result))));
  }
}

// The image's pixels in linear index order as r, g, b (and a) bytes.
template <typename Pixel> std::vector<unsigned char> packed_bytes(const Image<Pixel>& image) {
  const int count = image.width() * image.height();
  std::vector<unsigned char> data;
  data.reserve(static_cast<std::size_t>(count) * sizeof(Pixel));
  // Walks the pixels by linear index, so the row order is whatever Image::pixel(n) uses, with no
  // padding between rows.
  for (int n = 0; n < count; ++n) {
    const Pixel p = image.pixel(n);
    data.push_back(p.r);
    data.push_back(p.g);
    data.push_back(p.b);
    // Only 32-bit pixels add alpha, so a 2x2 image packs to 12 bytes as Pixel24 and to 16 bytes as
    // Pixel32.
    if constexpr (std::is_same_v<Pixel, Pixel32>) data.push_back(p.a);
  }
  return data;
}

} // namespace

void TextureDeleter::operator()(unsigned int* name) const {
  // The name is deleted only while it still names a texture, because the object may already have
  // gone with the context; the name's storage is freed in every case.
  if (glIsTexture(*name)) glDeleteTextures(1, name);
  delete name;
}

void Texture::reload() {
  GLuint name = 0;
  glGenTextures(1, &name);
  // Replacing m_name drops this texture's hold on the previous name; when no other owner remains,
  // the deleter frees that old object.
  m_name = std::shared_ptr<unsigned int>(new unsigned int(name), TextureDeleter());
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The mipmapped minification filter needs the full mip chain that upload builds.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  // Unclamped textures keep OpenGL's default wrap mode.
  if (m_clamp) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // upload writes into whatever texture is bound, so it must run after the bind above.
  upload();
}

void Texture::bind() {
  if (!m_name || !glIsTexture(*m_name)) reload();
  glBindTexture(GL_TEXTURE_2D, *m_name);
}

// reload is called here and not in Texture's constructor, because a virtual call made during base
// construction would not reach this class's upload.
Image24Texture::Image24Texture(const Image24Ptr& image, bool clamp) : Texture(clamp), m_image(image) { reload(); }

void Image24Texture::upload() { build_mipmaps(3, m_image->width(), m_image->height(), GL_RGB, packed_bytes(*m_image)); }

Image32Texture::Image32Texture(const Image32Ptr& image) : Texture(false), m_image(image) { reload(); }

void Image32Texture::upload() {
  build_mipmaps(4, m_image->width(), m_image->height(), GL_RGBA, packed_bytes(*m_image));
}

std::shared_ptr<Image24Texture> make_image24_texture(const Image24Ptr& image, bool clamp) {
  // Sides are checked before the texture is made, so an image of bad size never reaches OpenGL.
  check_texture_dimensions(image->width(), image->height());
  return std::make_shared<Image24Texture>(image, clamp);
}

std::shared_ptr<Image32Texture> make_image32_texture(const Image32Ptr& image) {
  check_texture_dimensions(image->width(), image->height());
  return std::make_shared<Image32Texture>(image);
}

} // namespace korv
