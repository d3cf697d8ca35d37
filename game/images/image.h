// In-memory images: an abstract image of some pixel type and its one implementation.
#pragma once

#include "game/images/pixel.h"

#include <memory>

namespace korv {

// The longest side an image of the game may have (that of the largest texture).
constexpr int MAX_IMAGE_SIDE = 1024;

// A width × height picture; row 0 is the top row. No accessor checks its arguments.
template <typename Pixel> class Image {
public:
  Image(int width, int height) : m_width(width), m_height(height) {}
  virtual ~Image() = default;

  int width() const { return m_width; }
  int height() const { return m_height; }

  virtual Pixel pixel(int x, int y) const = 0;
  // The pixel at linear index n = x + y × width.
  virtual Pixel pixel(int n) const = 0;
  virtual void set_pixel(int x, int y, const Pixel& p) = 0;
  virtual void set_pixel(int n, const Pixel& p) = 0;

private:
  int m_width, m_height;
};

// An image held as one array of pixels, row after row; copies share the array.
template <typename Pixel> class SimpleImage : public Image<Pixel> {
public:
  SimpleImage(int width, int height)
      : Image<Pixel>(width, height), m_pixels(new Pixel[static_cast<std::size_t>(width) * height]) {}

  Pixel pixel(int x, int y) const override { return m_pixels[x + y * this->width()]; }
  Pixel pixel(int n) const override { return m_pixels[n]; }
  void set_pixel(int x, int y, const Pixel& p) override { m_pixels[x + y * this->width()] = p; }
  void set_pixel(int n, const Pixel& p) override { m_pixels[n] = p; }

private:
  std::shared_ptr<Pixel[]> m_pixels;
};

using Image24Ptr = std::shared_ptr<Image<Pixel24>>;
using Image32Ptr = std::shared_ptr<Image<Pixel32>>;

} // namespace korv
