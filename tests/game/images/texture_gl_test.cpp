/*
 * Tests, against a live OpenGL context, that textures made from 24-bit and 32-bit images upload
 * their pixels exactly, build mipmaps, set wrap and filter parameters and rebuild a lost object.
 * Each test opens the test window in SetUp, creates a texture and binds it. Its state is then read
 * back through glGetTexImage, glGetTexLevelParameteriv and glGetTexParameteriv. The first test
 * also checks that an upload leaves the caller's unpack alignment as it found it.
 */
#include "game/images/texture.h"

#include "tests/game/gl_test_window.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

namespace korv {
namespace {

class TextureTest : public testing::Test {
protected:
  // A current context must exist before any gl call, and every test of this fixture relies on it.
  void SetUp() override { test::open_gl_test_window(); }
};

// Pixel n is {n, 100 + n, 7} cast to 8 bits, so in a 1024 × 2 image the values wrap every 256
// pixels.
Image24Ptr image24(int width, int height) {
  auto image = std::make_shared<SimpleImage<Pixel24>>(width, height);
  for (int n = 0; n < width * height; ++n) {
    image->set_pixel(n, Pixel24{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(100 + n), 7});
  }
  return image;
}

// Level 0 of the bound texture as tightly packed bytes.
std::vector<unsigned char> bound_texels(GLenum format, int components) {
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  // The buffer is sized from the texture's own level 0: width × height × components bytes.
  std::vector<unsigned char> texels(static_cast<std::size_t>(width) * height * components);
  // Pack alignment 1 reads rows back without padding, so a 2-pixel RGB row comes out as 6 bytes
  // instead of 8 and matches rgb_bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, texels.data());
  return texels;
}

std::vector<unsigned char> rgb_bytes(const Image<Pixel24>& image) {
  std::vector<unsigned char> out;
  for (int n = 0; n < image.width() * image.height(); ++n) {
    const Pixel24 p = image.pixel(n);
    out.insert(out.end(), {p.r, p.g, p.b});
  }
  return out;
}

GLint bound_parameter(GLenum parameter) {
  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
  return value;
}

TEST_F(TextureTest, ImagesOfOddRowLengthsUploadExactly) {
  // Rows of 2 RGB pixels are 6 bytes: not a multiple of the default unpack alignment.
  for (auto [width, height] : {std::pair{2, 2}, std::pair{2, 8}, std::pair{8, 2}, std::pair{1024, 2}}) {
    const Image24Ptr image = image24(width, height);
    const auto texture = make_image24_texture(image, false);
    texture->bind();
    EXPECT_EQ(bound_texels(GL_RGB, 3), rgb_bytes(*image)) << width << " x " << height;
    GLint levelOneWidth = 0;
    // Level 1 has half the width (2 → 1, 1024 → 512), which shows that mipmaps were generated.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelOneWidth);
    EXPECT_EQ(levelOneWidth, width / 2) << "mipmaps are built";
  }
  // Checked once after all sizes, so an error raised by any of the uploads is caught.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // Whatever alignment the caller had is put back.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
  make_image24_texture(image24(2, 2), false);
  GLint alignment = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  EXPECT_EQ(alignment, 8);
}

TEST_F(TextureTest, FiltersAndClamping) {
  const auto clamped = make_image24_texture(image24(4, 4), true);
  clamped->bind();
  EXPECT_EQ(bound_parameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(bound_parameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(bound_parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  EXPECT_EQ(bound_parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);

  const auto repeated = make_image24_texture(image24(4, 4), false);
  repeated->bind();
  EXPECT_EQ(bound_parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
  EXPECT_EQ(bound_parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
  EXPECT_EQ(bound_parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);

  // 32-bit images keep their alpha and are never clamped.
  auto image = std::make_shared<SimpleImage<Pixel32>>(2, 2);
  const std::vector<Pixel32> pixels = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 255}};
  std::vector<unsigned char> expected;
  for (int n = 0; n < 4; ++n) {
    image->set_pixel(n, pixels[n]);
    expected.insert(expected.end(), {pixels[n].r, pixels[n].g, pixels[n].b, pixels[n].a});
  }
  const auto texture = make_image32_texture(image);
  // make_image32_texture takes no clamp flag and yields a repeating texture.
  EXPECT_FALSE(texture->clamp());
  texture->bind();
  // The alpha values 4, 8 and 12 come back unchanged.
  EXPECT_EQ(bound_texels(GL_RGBA, 4), expected);
  EXPECT_EQ(bound_parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
}

TEST_F(TextureTest, ALostTextureIsRebuiltWhenBound) {
  const Image24Ptr image = image24(4, 2);
  auto texture = make_image24_texture(image, true);
  GLuint lost = texture->name();
  ASSERT_TRUE(glIsTexture(lost));
  // Deleting the name behind the texture's back leaves it holding a name that no longer names a
  // texture.
  glDeleteTextures(1, &lost);
  ASSERT_FALSE(glIsTexture(lost));

  // bind must make a new object that has the same pixels and the same clamp setting and is left
  // bound.
  texture->bind();
  EXPECT_TRUE(glIsTexture(texture->name()));
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), texture->name());
  EXPECT_EQ(bound_texels(GL_RGB, 3), rgb_bytes(*image));
  EXPECT_EQ(bound_parameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);

  // Reloading replaces the object; the old one goes as soon as nothing holds its name, and the
  // last one goes with the texture.
  const GLuint rebuilt = texture->name();
  texture->reload();
  // After reload the previous name no longer names a texture, and destroying the texture deletes
  // the last name.
  EXPECT_FALSE(glIsTexture(rebuilt));
  const GLuint last = texture->name();
  EXPECT_TRUE(glIsTexture(last));
  texture.reset();
  EXPECT_FALSE(glIsTexture(last));
}

} // namespace
} // namespace korv
