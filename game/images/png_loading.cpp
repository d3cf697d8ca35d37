/*
 * Decodes PNG data with lodepng into SimpleImage objects of either pixel type. File loads, streams
 * that carry a length prefix and byte buffers all go through decode_png, which reads the header
 * first and refuses sides above MAX_IMAGE_SIDE before decoding. lodepng's decode gives 8-bit RGBA,
 * four bytes per pixel, which from_rgba narrows to the requested type.
 */
#include "game/images/png_loading.h"

#include "engine/util/exception.h"

#include <lodepng.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace korv {

namespace {

// A decoded RGBA pixel as the image's pixel type: 24-bit images drop the alpha.
template <typename Pixel> Pixel from_rgba(const unsigned char* rgba) {
  if constexpr (std::is_same_v<Pixel, Pixel24>) {
    return Pixel24{rgba[0], rgba[1], rgba[2]};
  } else {
    return Pixel32{rgba[0], rgba[1], rgba[2], rgba[3]};
  }
}

template <typename Pixel>
std::shared_ptr<Image<Pixel>> decode_png(const std::vector<unsigned char>& bytes, const std::string& name) {
  const std::string failure = name.empty() ? "An error occurred whilst trying to decode the PNG"
                                           : "An error occurred whilst trying to decode the PNG in " + name;
  // The header alone says how large the image is: a huge one is refused before anything is allocated.
  unsigned width = 0, height = 0;
  lodepng::State state;
  // lodepng_inspect reads only the header, so the size check happens before any pixel buffer is
  // allocated.
  if (lodepng_inspect(&width, &height, &state, bytes.data(), bytes.size()) != 0) throw Exception(failure);
  if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) {
    throw InvalidParameterException("Image dimensions out of range");
  }

  std::vector<unsigned char> rgba;
  // The decode overwrites width and height with the same values the inspection found.
  if (lodepng::decode(rgba, width, height, bytes) != 0) throw Exception(failure);

  auto image = std::make_shared<SimpleImage<Pixel>>(static_cast<int>(width), static_cast<int>(height));
  // With both sides at most 1024, the product is at most 1,048,576 and fits in an int.
  const int count = static_cast<int>(width * height);
  for (int n = 0; n < count; ++n)
    image->set_pixel(n, from_rgba<Pixel>(&rgba[4 * n]));
  return image;
}

template <typename Pixel> std::shared_ptr<Image<Pixel>> load_png(const std::string& path) {
  std::vector<unsigned char> bytes;
  lodepng::load_file(bytes, path);
  // An empty buffer, whether because the file could not be read or because it is empty, is
  // reported as a missing file.
  if (bytes.empty()) throw FileNotFoundException(path, "");
  return decode_png<Pixel>(bytes, path);
}

} // namespace

Image24Ptr load_png24(const std::string& path) { return load_png<Pixel24>(path); }

Image32Ptr load_png32(const std::string& path) { return load_png<Pixel32>(path); }

Image24Ptr load_png24_from_stream(std::istream& is) {
  unsigned char lengthBytes[4];
  if (!is.read(reinterpret_cast<char*>(lengthBytes), 4)) {
    throw Exception("Unexpected EOF whilst trying to read the length of a PNG");
  }
  // The prefix is a little-endian 32-bit length; values of 2^31 and above turn negative and are
  // rejected below.
  const auto length = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(lengthBytes[0]) | static_cast<std::uint32_t>(lengthBytes[1]) << 8 |
      static_cast<std::uint32_t>(lengthBytes[2]) << 16 | static_cast<std::uint32_t>(lengthBytes[3]) << 24);
  // A zero length is also refused, so an empty buffer never reaches the decoder.
  if (length <= 0) throw Exception("Invalid PNG length: " + std::to_string(length));

  // Read in pieces, so a corrupt length cannot allocate more than the stream really holds.
  const std::size_t total = static_cast<std::size_t>(length);
  const std::size_t piece = 1 << 16;
  std::vector<unsigned char> bytes;
  while (bytes.size() < total) {
    const std::size_t done = bytes.size();
    // The buffer grows in pieces of at most 64 KiB; a length of 150000 reads 65536, 65536 and then
    // 18928 bytes, stopping at the first short read.
    const std::size_t wanted = std::min(piece, total - done);
    bytes.resize(done + wanted);
    is.read(reinterpret_cast<char*>(bytes.data() + done), static_cast<std::streamsize>(wanted));
    if (static_cast<std::size_t>(is.gcount()) != wanted) throw Exception("Unexpected EOF whilst trying to read a PNG");
  }
  // The empty name makes a decode failure report the message without a file name.
  return decode_png24(bytes, "");
}

Image24Ptr decode_png24(const std::vector<unsigned char>& bytes, const std::string& name) {
  return decode_png<Pixel24>(bytes, name);
}

Image32Ptr decode_png32(const std::vector<unsigned char>& bytes, const std::string& name) {
  return decode_png<Pixel32>(bytes, name);
}

} // namespace korv
