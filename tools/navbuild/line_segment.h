// Points and line segments in the plane, for work done in two coordinates (such as along a wall).
#pragma once

namespace korv {

// A point in two coordinates; the navigation mesh generator uses x as the position along a wall
// and y as the height.
struct Vector2d {
  double x = 0;
  double y = 0;
};

// The segment from e1 to e2.
template <typename Point> struct LineSegment {
  Point e1;
  Point e2;
};

} // namespace korv
