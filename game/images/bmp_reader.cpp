/*
 * Reads an uncompressed 24-bit BMP from a stream: it parses the 14-byte file header and the
 * 40-byte info header, checks the sizes and the data offset against the stream's real length, then
 * reads the padded rows and turns BGR triples into top-down RGB pixels.
 */
#include "game/images/bmp_reader.h"

#include "engine/util/exception.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace korv {

namespace {

const char* const NOT_A_BITMAP = "Error: Not a valid bitmap.";
constexpr std::uint16_t BITMAP_TYPE = 0x4D42; // "BM"
constexpr std::int64_t HEADERS_SIZE = 14 + 40;

// Reads a little-endian value byte by byte, so the result does not depend on the host's byte
// order.
std::uint32_t read_u32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint16_t read_u16(const unsigned char* bytes) { return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8); }

void read_exactly(std::istream& is, unsigned char* bytes, std::size_t count, const char* failure) {
  is.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(count));
  if (static_cast<std::size_t>(is.gcount()) != count) throw Exception(failure);
}

} // namespace

Image24Ptr load_bmp24(const std::string& path) {
  std::ifstream is(path, std::ios::binary);
  if (!is) throw FileNotFoundException(path, "");
  return read_bmp24(is);
}

Image24Ptr read_bmp24(std::istream& is) {
  // The stream may be positioned partway through; all offsets and lengths are measured from this
  // start.
  const std::streampos start = is.tellg();

  unsigned char fileHeader[14];
  read_exactly(is, fileHeader, sizeof fileHeader, NOT_A_BITMAP);
  if (read_u16(fileHeader) != BITMAP_TYPE) throw Exception(NOT_A_BITMAP);
  const std::int64_t dataOffset = read_u32(fileHeader + 10);

  unsigned char infoHeader[40];
  read_exactly(is, infoHeader, sizeof infoHeader, NOT_A_BITMAP);
  // The width and height are read as signed 32-bit values, so a huge unsigned width becomes
  // negative and the side check rejects it.
  const auto width = static_cast<std::int32_t>(read_u32(infoHeader + 4));
  const auto height = static_cast<std::int32_t>(read_u32(infoHeader + 8));
  if (read_u16(infoHeader + 14) != 24) throw Exception("Error: This function only loads 24-bit bitmaps.");

  // The header is not trusted: sides and the data offset are checked against the real file.
  if (width <= 0 || width > MAX_IMAGE_SIDE || height == 0 || height > MAX_IMAGE_SIDE || height < -MAX_IMAGE_SIDE) {
    throw Exception(NOT_A_BITMAP);
  }
  is.seekg(0, std::ios::end);
  // The file length is the number of bytes from the start to the end of the stream, which bounds
  // the data offset and the pixel data.
  const std::int64_t fileLength = is.tellg() - start;
  if (start == std::streampos(-1) || !is || dataOffset < HEADERS_SIZE || dataOffset > fileLength) {
    throw Exception(NOT_A_BITMAP);
  }

  const int rows = height > 0 ? height : -height;
  // Each row is padded to a multiple of four bytes; a width of 5 takes 15 bytes and is padded to
  // 18.
  const std::size_t rowLength = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  const std::size_t dataLength = rowLength * rows;
  if (static_cast<std::size_t>(fileLength - dataOffset) < dataLength) {
    throw Exception("Error: The bitmap's pixel data is shorter than its size.");
  }
  is.seekg(start + static_cast<std::streamoff>(dataOffset));
  std::vector<unsigned char> data(dataLength);
  read_exactly(is, data.data(), dataLength, NOT_A_BITMAP);

  auto image = std::make_shared<SimpleImage<Pixel24>>(width, rows);
  for (int fileRow = 0; fileRow < rows; ++fileRow) {
    // A positive height means the first stored row is the bottom one, so it goes to y = rows - 1.
    const int y = height > 0 ? rows - 1 - fileRow : fileRow;
    const unsigned char* bgr = data.data() + fileRow * rowLength;
    // Pixels are stored as blue, green, red and are reordered into Pixel24's r, g and b.
    for (int x = 0; x < width; ++x, bgr += 3)
      image->set_pixel(x, y, Pixel24{bgr[2], bgr[1], bgr[0]});
  }
  return image;
}

} // namespace korv
