// The demo data beside the built program: every file the menu and loading states name is there,
// and every picture can become a texture.
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korv {
namespace {

namespace fs = std::filesystem;

// Reads four bytes from `at` as an unsigned big-endian number, most significant byte first. For
// example, bytes 00 00 02 00 give 512. The caller must keep at + 4 within the string; the size
// check before reading offsets 16 and 20 ensures this.
std::uint32_t big_endian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Accepts powers of two from 2 to 1024. side & (side - 1) clears the lowest set bit, so it is zero
// only for a power of two: 512 passes, while 768 leaves 512 and fails. 1 and 0 fail the lower
// bound.
bool texture_side(std::uint32_t side) { return side >= 2 && side <= 1024 && (side & (side - 1)) == 0; }

TEST(DemoDataTest, NamedFilesArePresent) {
  const fs::path resources = test::bin_dir() / "resources";
  const std::vector<std::string> files = {
      "scripts/config.as",
      "audio/menu.mid",
      "images/title.png",
      "images/menu-backdrop.png",
      "images/menu-figureright.png",
      "images/menu-figureleft.png",
      "images/menu-crest.png",
      "images/fmod-copyright.png",
      "images/buttons-newgame-inactive.png",
      "images/buttons-newgame-active.png",
      "images/buttons-exitgame-inactive.png",
      "images/buttons-exitgame-active.png",
      "images/loading.png",
      "images/load-missing.png",
  };
  for (const std::string& file : files) {
    EXPECT_TRUE(fs::is_regular_file(resources / file)) << file;
  }
  // The MIDI file must start with its "MThd" header tag.
  EXPECT_EQ(test::read_file(resources / "audio/menu.mid").substr(0, 4), "MThd");
}

TEST(DemoDataTest, PicturesHavePowerOfTwoSides) {
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(test::bin_dir() / "resources/images")) {
    if (entry.path().extension() != ".png") continue;
    ++pictures;
    const std::string bytes = test::read_file(entry.path());
    // The signature, then the IHDR chunk: length, type, width, height.
    ASSERT_GE(bytes.size(), 24u) << entry.path();
    ASSERT_EQ(bytes.substr(12, 4), "IHDR") << entry.path();
    EXPECT_TRUE(texture_side(big_endian32(bytes, 16))) << entry.path();
    EXPECT_TRUE(texture_side(big_endian32(bytes, 20))) << entry.path();
  }
  // Twelve pictures are named in the list above, so at least that many PNG files must be found.
  EXPECT_GE(pictures, 12);
}

} // namespace
} // namespace korv
