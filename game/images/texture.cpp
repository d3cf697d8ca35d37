#include "game/images/texture.h"

#include "engine/util/exception.h"
#include "game/images/texture_dimensions.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <string>
#include <vector>

namespace korv {

namespace {

// Builds the mipmaps of tightly packed pixel data: rows of 3-byte pixels need not be 4-byte
// aligned (a 2-pixel row is 6 bytes), so the unpack alignment is 1 while uploading.
void build_mipmaps(int components, int width, int height, GLenum format, const std::vector<unsigned char>& data) {
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint result =
      gluBuild2DMipmaps(GL_TEXTURE_2D, components, width, height, format, GL_UNSIGNED_BYTE, data.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  if (result != 0) {
    throw Exception(std::string("Could not build the texture's mipmaps: ") +
                    reinterpret_cast<const char*>(gluErrorString(static_cast<GLenum>(result))));
  }
}

} // namespace

void TextureDeleter::operator()(unsigned int* name) const {
  if (glIsTexture(*name)) glDeleteTextures(1, name);
  delete name;
}

void Texture::reload() {
  GLuint name = 0;
  glGenTextures(1, &name);
  m_name = std::shared_ptr<unsigned int>(new unsigned int(name), TextureDeleter());
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  if (m_clamp) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  upload();
}

void Texture::bind() {
  if (!m_name || !glIsTexture(*m_name)) reload();
  glBindTexture(GL_TEXTURE_2D, *m_name);
}

Image24Texture::Image24Texture(const Image24Ptr& image, bool clamp) : Texture(clamp), m_image(image) { reload(); }

void Image24Texture::upload() {
  const int count = m_image->width() * m_image->height();
  std::vector<unsigned char> data;
  data.reserve(static_cast<std::size_t>(count) * 3);
  for (int n = 0; n < count; ++n) {
    const Pixel24 p = m_image->pixel(n);
    data.insert(data.end(), {p.r, p.g, p.b});
  }
  build_mipmaps(3, m_image->width(), m_image->height(), GL_RGB, data);
}

Image32Texture::Image32Texture(const Image32Ptr& image) : Texture(false), m_image(image) { reload(); }

void Image32Texture::upload() {
  const int count = m_image->width() * m_image->height();
  std::vector<unsigned char> data;
  data.reserve(static_cast<std::size_t>(count) * 4);
  for (int n = 0; n < count; ++n) {
    const Pixel32 p = m_image->pixel(n);
    data.insert(data.end(), {p.r, p.g, p.b, p.a});
  }
  build_mipmaps(4, m_image->width(), m_image->height(), GL_RGBA, data);
}

std::shared_ptr<Image24Texture> make_image24_texture(const Image24Ptr& image, bool clamp) {
  check_texture_dimensions(image->width(), image->height());
  return std::make_shared<Image24Texture>(image, clamp);
}

std::shared_ptr<Image32Texture> make_image32_texture(const Image32Ptr& image) {
  check_texture_dimensions(image->width(), image->height());
  return std::make_shared<Image32Texture>(image);
}

} // namespace korv
