/*
 * Tests how a file name selects an image loader, the texture size rules checked before any OpenGL
 * call, and the pixel layout of SimpleImage. image_file_extension returns the text after the last
 * dot and throws when there is none. load_image24 and load_image32 choose the PNG or BMP reader
 * from that text, case-sensitively, and refuse unknown types by message. check_texture_dimensions
 * tests the range before the power-of-two rule, and the texture makers apply it before any OpenGL
 * call.
 */
#include "game/images/image_loading.h"

#include "engine/util/exception.h"
#include "game/images/texture.h"
#include "game/images/texture_dimensions.h"
#include "tests/game/images/image_test_support.h"
#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <functional>

namespace korv {
namespace {

using test::message_of;

TEST(ImageLoadingTest, FileExtensions) {
  struct Case {
    std::string path, extension;
  };
  // The last dot is searched for in the whole path, not just the file name, so "dir.v2/picture"
  // yields "v2/picture". A trailing dot gives an empty extension without an exception, while a
  // path with no dot at all throws.
  const std::vector<Case> cases = {
      {"menu.png", "png"}, {"images/title.bmp", "bmp"},
      {"a.b.PNG", "PNG"},  {"dir.v2/picture", "v2/picture"},
      {"trailing.", ""},   {".png", "png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(image_file_extension(c.path), c.extension) << c.path;
  EXPECT_EQ(message_of([] { image_file_extension("images/picture"); }),
            "Could not deduce image file type from non-existent file extension");
}

TEST(ImageLoadingTest, TheExtensionChoosesTheLoader) {
  test::TempDir dir;
  const std::string png = (dir / "picture.png").string();
  const std::string bmp = (dir / "picture.bmp").string();
  test::write_file(png, test::as_text(test::encode_rgb_png({1, 2, 3, 4, 5, 6}, 2, 1)));
  // Width 2 gives 6 bytes of BGR data plus 2 bytes of padding to reach a multiple of 4. Reversing
  // each triple makes pixel (1, 0) {4, 5, 6}, the same as in the PNG.
  test::write_file(bmp, test::bmp_file({2, 1}, std::string("\x03\x02\x01\x06\x05\x04\0\0", 8)));

  EXPECT_EQ(load_image24(png)->pixel(1, 0), (Pixel24{4, 5, 6}));
  EXPECT_EQ(load_image24(bmp)->pixel(1, 0), (Pixel24{4, 5, 6}));
  // The PNG was written as RGB without alpha, so reading it as 32-bit gives alpha 255.
  EXPECT_EQ(load_image32(png)->pixel(1, 0), (Pixel32{4, 5, 6, 255}));

  struct Case {
    const char* name;
    std::function<void()> load;
    std::string message;
  };
  // No file named picture.PNG exists, so the extension must be rejected before any file is opened.
  // A BMP asked for as 32-bit is refused by its type even though the file itself is valid.
  const std::vector<Case> cases = {
      {"upper-case PNG", [&] { load_image24(dir / "picture.PNG"); }, "Unknown image file extension: PNG"},
      {"JPEG", [] { load_image24("photo.jpg"); }, "Unknown image file extension: jpg"},
      {"dot in a folder", [] { load_image24("dir.v2/picture"); }, "Unknown image file extension: v2/picture"},
      {"32-bit bitmap", [&] { load_image32(bmp); }, "Loading of 32-bit bitmaps is currently not supported"},
      {"32-bit other", [] { load_image32("sprite.tga"); }, "Unknown image file extension: tga"},
      {"no extension", [] { load_image32("sprite"); },
       "Could not deduce image file type from non-existent file extension"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(message_of(c.load), c.message) << c.name;
}

TEST(ImageLoadingTest, MissingFilesOfEitherKindAreFileNotFound) {
  test::TempDir dir;
  // Both readers report a missing file the same way, whichever reader the extension picks.
  for (const std::string& path : {(dir / "missing.png").string(), (dir / "missing.bmp").string()}) {
    EXPECT_EQ(message_of<FileNotFoundException>([&] { load_image24(path); }), "File Not Found: " + path + ". ");
  }
}

TEST(TextureDimensionsTest, PowersOfTwoFrom2To1024) {
  struct Case {
    int width, height;
    std::string message; // "no exception" when accepted
  };
  const std::string ok = "no exception";
  const std::string range = "Invalid Parameter: Image dimensions out of range";
  const std::string powers = "Invalid Parameter: Image dimensions are not powers of two";
  // Each side must lie in 2..1024 and be a power of two. {1, 48} fails both rules but reports the
  // range, so the range is checked first. {1, 1} is out of range even though is_power_of_two(1)
  // holds.
  const std::vector<Case> cases = {
      {2, 2, ok},       {1024, 2, ok},  {2, 1024, ok},     {64, 256, ok},  {1024, 1024, ok}, {2048, 2, range},
      {2, 2048, range}, {1, 1, range},  {1, 64, range},    {0, 8, range},  {-4, 8, range},   {48, 64, powers},
      {64, 48, powers}, {3, 4, powers}, {1023, 2, powers}, {1, 48, range},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_of([&] { check_texture_dimensions(c.width, c.height); }), c.message)
        << c.width << " x " << c.height;
  }
  EXPECT_TRUE(is_power_of_two(1));
  EXPECT_FALSE(is_power_of_two(0));
  EXPECT_FALSE(is_power_of_two(-2));
}

// There is no OpenGL context here: making these textures must fail before any OpenGL call.
TEST(TextureDimensionsTest, TexturesOfBadSizesAreRefusedBeforeOpenGLIsUsed) {
  EXPECT_EQ(message_of([] { make_image24_texture(std::make_shared<SimpleImage<Pixel24>>(48, 64), false); }),
            "Invalid Parameter: Image dimensions are not powers of two");
  EXPECT_EQ(message_of([] { make_image32_texture(std::make_shared<SimpleImage<Pixel32>>(2048, 2)); }),
            "Invalid Parameter: Image dimensions out of range");
}

TEST(SimpleImageTest, PixelsAreStoredRowAfterRowAndSharedByCopies) {
  SimpleImage<Pixel32> image(3, 2);
  // Pixels are indexed row after row, n = y × width + x, so (1, 1) of a width-3 image is index 4
  // and index 5 is the last. New pixels start as opaque black.
  EXPECT_EQ(image.pixel(5), (Pixel32{0, 0, 0, 255}));
  image.set_pixel(1, 1, Pixel32{9, 8, 7, 6});
  EXPECT_EQ(image.pixel(4), (Pixel32{9, 8, 7, 6}));
  // The copy shares its pixel storage with the original, so a write through the copy shows up in
  // image.
  SimpleImage<Pixel32> copy = image;
  copy.set_pixel(0, Pixel32{1, 1, 1, 1});
  EXPECT_EQ(image.pixel(0, 0), (Pixel32{1, 1, 1, 1}));
}

} // namespace
} // namespace korv
