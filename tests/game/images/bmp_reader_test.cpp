/*
 * Tests that read_bmp24 decodes 24-bit BMP data from a stream and that load_bmp24 does the same
 * for a file on disk. Each test builds a file in memory with test::bmp_file and feeds it through
 * an istringstream. By default its header describes a 24-bit picture whose pixel data starts at
 * offset 54. Decoded images are compared as flat pixel lists, top row first, so both row orders of
 * the format can be checked against the same two stored rows. Bad files are checked by the exact
 * message of the exception each one raises.
 */
#include "game/images/bmp_reader.h"

#include "engine/util/exception.h"
#include "tests/game/images/image_test_support.h"
#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

namespace korv {
namespace {

using test::bmp_file;
using test::BmpHeader;

// Rows of a 3 × 2 picture as stored in a file: blue, green, red per pixel, 3 bytes of padding.
const std::string ROW_A = std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9) + std::string(3, '\x7F');
// Each row holds 3 pixels of 3 bytes, which is 9 bytes, padded up to 12 because BMP rows take a
// multiple of 4 bytes.
const std::string ROW_B = std::string("\x11\x12\x13\x14\x15\x16\x17\x18\x19", 9) + std::string(3, '\x7F');

// Collects every pixel with y in the outer loop, so the result lists the top row (y = 0) first and
// can be compared directly with the Case pixels.
std::vector<Pixel24> pixels_of(const Image<Pixel24>& image) {
  std::vector<Pixel24> out;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      out.push_back(image.pixel(x, y));
  }
  return out;
}

// The file's row A decoded, then row B.
const std::vector<Pixel24> PIXELS_A = {{3, 2, 1}, {6, 5, 4}, {9, 8, 7}};
// The three bytes of each stored pixel come out reversed into the Pixel24 fields, so file bytes 01
// 02 03 become {3, 2, 1}.
const std::vector<Pixel24> PIXELS_B = {{0x13, 0x12, 0x11}, {0x16, 0x15, 0x14}, {0x19, 0x18, 0x17}};

// Takes the first list by value so it can be extended and returned without touching the caller's
// vector.
std::vector<Pixel24> concat(std::vector<Pixel24> a, const std::vector<Pixel24>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(BmpReaderTest, ReadsPaddedRowsInBothDirections) {
  struct Case {
    const char* name;
    BmpHeader header;
    std::string data;
    int width, height;
    std::vector<Pixel24> pixels; // top row first
  };
  // A positive height means the first stored row is the bottom of the picture, and a negative one
  // means it is the top. The gap case puts the data at offset 70, 16 bytes past the 54 bytes of
  // headers, so the reader has to go to the data offset rather than read straight on.
  const std::vector<Case> cases = {
      {"bottom-up: the file's first row is the bottom one", {3, 2}, ROW_A + ROW_B, 3, 2, concat(PIXELS_B, PIXELS_A)},
      {"top-down: the file's first row is the top one", {3, -2}, ROW_A + ROW_B, 3, 2, concat(PIXELS_A, PIXELS_B)},
      {"height -4 reads four rows top-down",
       {3, -4},
       ROW_A + ROW_B + ROW_B + ROW_A,
       3,
       4,
       concat(concat(PIXELS_A, PIXELS_B), concat(PIXELS_B, PIXELS_A))},
      {"pixel data after a gap at its data offset", {3, 2, 24, 70}, ROW_A + ROW_B, 3, 2, concat(PIXELS_B, PIXELS_A)},
      {"a row of 4 pixels needs no padding",
       {4, 1},
       std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C", 12),
       4,
       1,
       {{3, 2, 1}, {6, 5, 4}, {9, 8, 7}, {12, 11, 10}}},
      {"bytes after the pixel data are ignored", {3, 1}, ROW_A + "trailing", 3, 1, PIXELS_A},
  };
  for (const Case& c : cases) {
    std::istringstream is(bmp_file(c.header, c.data));
    const Image24Ptr image = read_bmp24(is);
    EXPECT_EQ(image->width(), c.width) << c.name;
    EXPECT_EQ(image->height(), c.height) << c.name;
    // Comparing whole pixel lists checks the row order and the skipping of the 3 padding bytes in
    // one step.
    EXPECT_EQ(pixels_of(*image), c.pixels) << c.name;
  }
}

TEST(BmpReaderTest, RefusesBadFiles) {
  const std::string notABitmap = "Error: Not a valid bitmap.";
  // The data offset field starts at byte 10 of the file (2 bytes of type, 4 of size, 2 + 2
  // reserved), which is where the replace calls below overwrite it.
  const std::string two = ROW_A + ROW_B;
  struct Case {
    const char* name;
    std::string file;
    std::string message;
  };
  // The file header is 14 bytes and the information header 40, so a 3-byte file and a file cut to
  // 30 bytes both end inside the headers, and offset 20 points inside them. Width 1025 needs 3075
  // row bytes padded to 3076, and width 1 needs 3 padded to 4. Those cases therefore supply full
  // data and are refused only by the 1024 limit on each side. INT_MIN as a height has no positive
  // counterpart in int.
  const std::vector<Case> cases = {
      {"empty", "", notABitmap},
      {"short file header", "BM\x10", notABitmap},
      {"wrong type", bmp_file({3, 2, 24, 54, 0x4D43}, two), notABitmap},
      {"short information header", bmp_file({3, 2}, two).substr(0, 30), notABitmap},
      {"32 bits", bmp_file({3, 2, 32}, two), "Error: This function only loads 24-bit bitmaps."},
      {"8 bits", bmp_file({3, 2, 8}, two), "Error: This function only loads 24-bit bitmaps."},
      {"width 0", bmp_file({0, 2}, two), notABitmap},
      {"negative width", bmp_file({-3, 2}, two), notABitmap},
      {"height 0", bmp_file({3, 0}, two), notABitmap},
      {"width above 1024", bmp_file({1025, 1}, std::string(3076, '\0')), notABitmap},
      {"height above 1024", bmp_file({1, 1025}, std::string(4 * 1025, '\0')), notABitmap},
      {"height below -1024", bmp_file({1, -1025}, std::string(4 * 1025, '\0')), notABitmap},
      {"smallest height", bmp_file({1, INT_MIN}, two), notABitmap},
      {"largest sides", bmp_file({INT_MAX, INT_MAX}, two), notABitmap},
      {"data offset inside the headers", bmp_file({3, 2, 24, 20}, two), notABitmap},
      {"data offset beyond the file", bmp_file({3, 2, 24, 54}, two).replace(10, 4, "\xFF\xFF\x00\x00", 4), notABitmap},
      {"data offset near 4 GiB", bmp_file({3, 2, 24, 54}, two).replace(10, 4, "\xF0\xFF\xFF\xFF", 4), notABitmap},
      {"a row short", bmp_file({3, 2}, ROW_A), "Error: The bitmap's pixel data is shorter than its size."},
      {"the last padding missing", bmp_file({3, 2}, ROW_A + ROW_B.substr(0, 9)),
       "Error: The bitmap's pixel data is shorter than its size."},
  };
  // The last two cases pass every header check but hold only 12 and 21 of the 24 bytes that two
  // padded rows need. They get their own message instead of the generic one.
  for (const Case& c : cases) {
    std::istringstream is(c.file);
    EXPECT_EQ(test::message_of([&] { read_bmp24(is); }), c.message) << c.name;
  }
}

// A missing file raises FileNotFoundException, whose message frames the path as "File Not Found:
// <path>. ".
TEST(BmpReaderTest, LoadsAFileAndReportsAMissingOne) {
  test::TempDir dir;
  const std::string path = (dir / "picture.bmp").string();
  test::write_file(path, bmp_file({3, 2}, ROW_A + ROW_B));
  EXPECT_EQ(pixels_of(*load_bmp24(path)), concat(PIXELS_B, PIXELS_A));

  const std::string missing = (dir / "missing.bmp").string();
  EXPECT_EQ(test::message_of<FileNotFoundException>([&] { load_bmp24(missing); }), "File Not Found: " + missing + ". ");
}

} // namespace
} // namespace korv
