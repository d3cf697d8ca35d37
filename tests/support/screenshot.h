// Screenshots of a test's X server, as ImageMagick's binary PPM gives them.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace korv::test {

struct Colour {
  int r;
  int g;
  int b;
};

inline std::string describe(const Colour& c) {
  return std::string("(") + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A screenshot, decoded from ImageMagick's binary PPM.
class Screenshot {
public:
  explicit Screenshot(const std::filesystem::path& ppm) {
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    in >> magic >> m_width >> m_height;
    int maxValue = 0;
    in >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255 || m_width <= 0 || m_height <= 0) {
      throw std::runtime_error("not a screenshot: " + ppm.string());
    }
    m_pixels.resize(static_cast<std::size_t>(m_width) * m_height * 3);
    in.read(reinterpret_cast<char*>(m_pixels.data()), static_cast<std::streamsize>(m_pixels.size()));
  }

  Colour at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * m_width + x) * 3;
    return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
  }

  // Whether the pixel is the colour, within the rounding of texture filtering.
  bool shows(int x, int y, const Colour& c) const {
    const Colour p = at(x, y);
    return std::abs(p.r - c.r) <= 6 && std::abs(p.g - c.g) <= 6 && std::abs(p.b - c.b) <= 6;
  }

  int width() const { return m_width; }
  int height() const { return m_height; }

private:
  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint8_t> m_pixels;
};

} // namespace korv::test
