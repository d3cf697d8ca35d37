// Rectangles of window pixels, y growing downwards.
#pragma once

namespace korv {

// A rectangle whose edges are all inside it.
struct Extents {
  int left = 0, top = 0, right = 0, bottom = 0;

  // Whether left <= x <= right and top <= y <= bottom.
  bool contains(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }

  bool operator==(const Extents&) const = default;
};

} // namespace korv
