/*
 * Tests the PNG decoders decode_png24 and decode_png32, the file loaders load_png24 and
 * load_png32, and load_png24_from_stream, which reads length-prefixed PNG records. Test pictures
 * are encoded with lodepng in a chosen colour type and bit depth, then decoded. The result is
 * compared, as a flat pixel list in storage order, with the RGBA source. Failures are checked by
 * exact message: decode errors name the file when one is given, sides above 1024 are refused from
 * the header, and the stream reader reports missing bytes and bad lengths apart.
 */
#include "game/images/png_loading.h"

#include "engine/util/exception.h"
#include "tests/game/images/image_test_support.h"
#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace korv {
namespace {

using test::message_of;

using test::as_text;
using test::encode_png;

// A 2 × 2 picture: top row red and half-transparent green, bottom row blue and white.
const std::vector<unsigned char> RGBA = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 255};
// The same in grey levels (r = g = b), for the grey colour types.
const std::vector<unsigned char> GREY_RGBA = {10, 10, 10, 255, 200, 200, 200, 128, 0, 0, 0, 255, 255, 255, 255, 255};

// Reads pixels by linear index, row after row, matching the order of the RGBA source vectors.
std::vector<Pixel32> pixels32(const Image<Pixel32>& image) {
  std::vector<Pixel32> out;
  for (int n = 0; n < image.width() * image.height(); ++n)
    out.push_back(image.pixel(n));
  return out;
}

std::vector<Pixel24> pixels24(const Image<Pixel24>& image) {
  std::vector<Pixel24> out;
  for (int n = 0; n < image.width() * image.height(); ++n)
    out.push_back(image.pixel(n));
  return out;
}

// Colour types without alpha lose the source alpha when encoded, so their expected alpha is 255.
// The half-transparent green's 128 survives only where keepAlpha is set.
std::vector<Pixel32> as_pixels32(const std::vector<unsigned char>& rgba, bool keepAlpha) {
  std::vector<Pixel32> out;
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    out.push_back({rgba[i], rgba[i + 1], rgba[i + 2], keepAlpha ? rgba[i + 3] : std::uint8_t(255)});
  }
  return out;
}

// 24-bit decoding keeps only red, green and blue, whatever the colour type.
std::vector<Pixel24> as_pixels24(const std::vector<unsigned char>& rgba) {
  std::vector<Pixel24> out;
  for (std::size_t i = 0; i < rgba.size(); i += 4)
    out.push_back({rgba[i], rgba[i + 1], rgba[i + 2]});
  return out;
}

TEST(PngLoadingTest, EveryColourTypeDecodesToRgbAndRgba) {
  struct Case {
    const char* name;
    const std::vector<unsigned char>& picture;
    LodePNGColorType type;
    unsigned bitDepth;
    bool hasAlpha;
  };
  // Grey types are fed GREY_RGBA, where red, green and blue are equal, because a grey encoding
  // keeps one level per pixel. A 2-bit palette holds at most 2^2 = 4 entries, exactly the four
  // colours of the picture.
  const std::vector<Case> cases = {
      {"grey", GREY_RGBA, LCT_GREY, 8, false},
      {"grey 16-bit", GREY_RGBA, LCT_GREY, 16, false},
      {"grey with alpha", GREY_RGBA, LCT_GREY_ALPHA, 8, true},
      {"RGB", RGBA, LCT_RGB, 8, false},
      {"RGB 16-bit", RGBA, LCT_RGB, 16, false},
      {"RGBA", RGBA, LCT_RGBA, 8, true},
      {"palette", RGBA, LCT_PALETTE, 8, true},
      {"palette of 2 bits", RGBA, LCT_PALETTE, 2, true},
  };
  for (const Case& c : cases) {
    const std::vector<unsigned char> png = encode_png(c.picture, 2, 2, c.type, c.bitDepth);
    const Image32Ptr image32 = decode_png32(png, "x.png");
    EXPECT_EQ(image32->width(), 2) << c.name;
    EXPECT_EQ(image32->height(), 2) << c.name;
    EXPECT_EQ(pixels32(*image32), as_pixels32(c.picture, c.hasAlpha)) << c.name;
    // Both decoders run on the same bytes, so every colour type is checked for the 24-bit and the
    // 32-bit result.
    EXPECT_EQ(pixels24(*decode_png24(png, "x.png")), as_pixels24(c.picture)) << c.name;
  }
}

TEST(PngLoadingTest, TheFirstRowIsRowZeroAndSidesMayDiffer) {
  std::vector<unsigned char> rgba;
  // Pixel n is {n, 10 n, 0}, so (x, y) holds index y × 3 + x: (2, 0) is n = 2 and (1, 1) is n = 4.
  for (unsigned char n = 0; n < 6; ++n)
    rgba.insert(rgba.end(), {n, static_cast<unsigned char>(10 * n), 0, 255});
  const Image24Ptr image = decode_png24(encode_png(rgba, 3, 2, LCT_RGB, 8), "");
  ASSERT_EQ(image->width(), 3);
  ASSERT_EQ(image->height(), 2);
  EXPECT_EQ(image->pixel(0, 0), (Pixel24{0, 0, 0}));
  EXPECT_EQ(image->pixel(2, 0), (Pixel24{2, 20, 0}));
  EXPECT_EQ(image->pixel(1, 1), (Pixel24{4, 40, 0}));
}

// PNG data whose header claims the given sides; the chunk's checksum is made to match.
std::vector<unsigned char> with_sides(std::vector<unsigned char> png, std::uint32_t width, std::uint32_t height) {
  // A PNG starts with an 8-byte signature, followed by the IHDR chunk: a 4-byte length and a
  // 4-byte type, then width and height as 4-byte big-endian values at offsets 8 and 12 of the
  // chunk. The loop writes them most significant byte first.
  unsigned char* ihdr = png.data() + 8;
  for (int i = 0; i < 4; ++i) {
    ihdr[8 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
    ihdr[12 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
  }
  // With a fresh checksum, the data can fail only because of its sides, not because of a stale
  // checksum.
  lodepng_chunk_generate_crc(ihdr);
  return png;
}

TEST(PngLoadingTest, RefusesBadData) {
  const std::vector<unsigned char> good = encode_png(RGBA, 2, 2, LCT_RGBA, 8);
  // Half of a valid file, cut off inside its chunks.
  std::vector<unsigned char> truncated(good.begin(), good.begin() + good.size() / 2);
  const std::string decodeError = "An error occurred whilst trying to decode the PNG";
  const std::string dimensions = "Invalid Parameter: Image dimensions out of range";
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    std::string file;
    std::string message;
  };
  // Sides of 1025 and 60000 get the dimension message rather than a decode error. 1024 passes that
  // check and then fails decoding because the data holds only 2 × 2 pixels, so the limit includes
  // 1024 and is checked before decoding. A message names the file after " in " only when the name
  // is not empty.
  const std::vector<Case> cases = {
      {"not a PNG, named", {'h', 'e', 'l', 'l', 'o'}, "a.png", decodeError + " in a.png"},
      {"not a PNG, unnamed", {'h', 'e', 'l', 'l', 'o'}, "", decodeError},
      {"empty", {}, "", decodeError},
      {"truncated", truncated, "b.png", decodeError + " in b.png"},
      // Refused from the header, before the pixels of such an image would be allocated.
      {"too wide", with_sides(good, 1025, 2), "", dimensions},
      {"too high", with_sides(good, 2, 1025), "", dimensions},
      {"huge", with_sides(good, 60000, 60000), "", dimensions},
      {"1024 wide but its data is a 2 × 2 image's", with_sides(good, 1024, 2), "", decodeError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_of([&] { decode_png24(c.bytes, c.file); }), c.message) << c.name;
    EXPECT_EQ(message_of([&] { decode_png32(c.bytes, c.file); }), c.message) << c.name;
  }
}

TEST(PngLoadingTest, LoadsFilesAndReportsMissingOrEmptyOnes) {
  test::TempDir dir;
  const std::string path = (dir / "picture.png").string();
  test::write_file(path, as_text(encode_png(RGBA, 2, 2, LCT_RGBA, 8)));
  EXPECT_EQ(pixels32(*load_png32(path)), as_pixels32(RGBA, true));
  EXPECT_EQ(pixels24(*load_png24(path)), as_pixels24(RGBA));

  const std::string empty = (dir / "empty.png").string();
  test::write_file(empty, "");
  // An empty file is reported as not found, like a missing one, by both loaders. A file with
  // content that is not a PNG gives the decode error naming its path.
  for (const std::string& bad : {(dir / "missing.png").string(), empty}) {
    for (const auto& load : std::vector<std::function<void()>>{[&] { load_png24(bad); }, [&] { load_png32(bad); }}) {
      EXPECT_EQ(message_of<FileNotFoundException>(load), "File Not Found: " + bad + ". ");
    }
  }
  const std::string garbage = (dir / "garbage.png").string();
  test::write_file(garbage, "not a picture");
  EXPECT_EQ(message_of([&] { load_png24(garbage); }),
            "An error occurred whilst trying to decode the PNG in " + garbage);
}

// A lightmap record: a little-endian length and that many bytes.
std::string record(std::int32_t length, const std::string& bytes) {
  // The length is written little-endian through put_u32, and a negative length keeps its
  // two's-complement bits.
  std::string out;
  test::put_u32(out, static_cast<std::uint32_t>(length));
  return out + bytes;
}

TEST(PngLoadingTest, ReadsLengthPrefixedRecordsFromAStream) {
  const std::string png = as_text(encode_png(RGBA, 2, 2, LCT_RGB, 8));
  std::istringstream two(record(static_cast<std::int32_t>(png.size()), png) +
                         record(static_cast<std::int32_t>(png.size()), png));
  // The two records sit back to back, so each call must consume exactly its prefix and its bytes
  // and leave the stream at the next record.
  EXPECT_EQ(pixels24(*load_png24_from_stream(two)), as_pixels24(RGBA));
  EXPECT_EQ(pixels24(*load_png24_from_stream(two)), as_pixels24(RGBA));

  struct Case {
    const char* name;
    std::string data;
    std::string message;
  };
  // A stream that ends inside the 4-byte prefix is an EOF on the length, and 0 or a negative
  // length is refused with its value. A length one byte past the data, or 0x7FFFFFFF, is an EOF on
  // the PNG itself. A record whose bytes are not a PNG gives the decode error with no file name.
  const std::vector<Case> cases = {
      {"no length", "", "Unexpected EOF whilst trying to read the length of a PNG"},
      {"part of a length", "\x10\x00", "Unexpected EOF whilst trying to read the length of a PNG"},
      {"length 0", record(0, png), "Invalid PNG length: 0"},
      {"negative length", record(-5, png), "Invalid PNG length: -5"},
      {"longer than the stream", record(static_cast<std::int32_t>(png.size()) + 1, png),
       "Unexpected EOF whilst trying to read a PNG"},
      {"huge length", record(0x7FFFFFFF, png), "Unexpected EOF whilst trying to read a PNG"},
      {"not a PNG", record(5, "hello"), "An error occurred whilst trying to decode the PNG"},
  };
  for (const Case& c : cases) {
    std::istringstream is(c.data);
    EXPECT_EQ(message_of([&] { load_png24_from_stream(is); }), c.message) << c.name;
  }
}

} // namespace
} // namespace korv
