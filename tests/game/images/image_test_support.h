// Builders of small image files for the image, texture and GUI tests.
#pragma once

#include <lodepng.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace korv::test {

// PNG data of an RGBA picture stored with the given colour type and bit depth. For a palette
// image every colour of the picture goes into the palette.
inline std::vector<unsigned char> encode_png(const std::vector<unsigned char>& rgba, unsigned width, unsigned height,
                                             LodePNGColorType type, unsigned bitDepth) {
  lodepng::State state;
  state.encoder.auto_convert = 0;
  state.info_png.color.colortype = type;
  state.info_png.color.bitdepth = bitDepth;
  if (type == LCT_PALETTE) {
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
      lodepng_palette_add(&state.info_png.color, rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
    }
  }
  std::vector<unsigned char> png;
  const unsigned error = lodepng::encode(png, rgba, width, height, state);
  if (error) throw std::runtime_error(std::string("could not encode a test PNG: ") + lodepng_error_text(error));
  return png;
}

// An RGB picture as an 8-bit RGB PNG.
inline std::vector<unsigned char> encode_rgb_png(const std::vector<unsigned char>& rgb, unsigned width,
                                                 unsigned height) {
  std::vector<unsigned char> rgba;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    rgba.push_back(rgb[i]);
    rgba.push_back(rgb[i + 1]);
    rgba.push_back(rgb[i + 2]);
    rgba.push_back(255);
  }
  return encode_png(rgba, width, height, LCT_RGB, 8);
}

inline std::string as_text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The fields of a BMP file's two headers that the reader looks at.
struct BmpHeader {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t bitCount = 24;
  std::uint32_t dataOffset = 54;
  std::uint16_t type = 0x4D42;
};

inline void put_u16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

inline void put_u32(std::string& out, std::uint32_t value) {
  put_u16(out, value & 0xFFFF);
  put_u16(out, value >> 16);
}

// A BMP file: the headers, zero bytes up to the data offset, then the pixel data as given.
inline std::string bmp_file(const BmpHeader& header, const std::string& pixelData) {
  std::string out;
  put_u16(out, header.type);
  put_u32(out, static_cast<std::uint32_t>(header.dataOffset + pixelData.size()));
  put_u16(out, 0);
  put_u16(out, 0);
  put_u32(out, header.dataOffset);
  put_u32(out, 40);
  put_u32(out, static_cast<std::uint32_t>(header.width));
  put_u32(out, static_cast<std::uint32_t>(header.height));
  put_u16(out, 1);
  put_u16(out, header.bitCount);
  out.append(24, '\0'); // compression, sizes, resolutions, palette counts
  if (out.size() < header.dataOffset) out.append(header.dataOffset - out.size(), '\0');
  return out + pixelData;
}

} // namespace korv::test
