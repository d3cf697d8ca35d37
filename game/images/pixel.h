// The two pixel formats of the game's images.
#pragma once

#include <cstdint>

namespace korv {

// An opaque colour, 8 bits per channel.
struct Pixel24 {
  std::uint8_t r = 0, g = 0, b = 0;

  bool operator==(const Pixel24&) const = default;
};

// A colour with alpha, 8 bits per channel; opaque by default.
struct Pixel32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;

  bool operator==(const Pixel32&) const = default;
};

} // namespace korv
