// The faces of an axis-aligned box as quads, for level-like geometry built in tests and benchmarks.
#pragma once

#include "engine/math/vector3.h"

namespace korv::test {

// Calls face(a, b, c, d) for each face of the box from lo to hi: the four sides, then, facing
// inwards, the floor and the ceiling (a room). Facing outwards (a pillar), each quad is reversed
// and only the top is added, when asked for; the bottom stands on a floor.
template <typename Face>
void for_each_box_face(const Vector3d& lo, const Vector3d& hi, bool inwards, Face&& face, bool withTop = false) {
  const Vector3d p000(lo.x, lo.y, lo.z), p100(hi.x, lo.y, lo.z), p110(hi.x, hi.y, lo.z), p010(lo.x, hi.y, lo.z);
  const Vector3d p001(lo.x, lo.y, hi.z), p101(hi.x, lo.y, hi.z), p111(hi.x, hi.y, hi.z), p011(lo.x, hi.y, hi.z);
  // Written facing inwards; reversed for outward faces.
  const auto quad = [&](const Vector3d& a, const Vector3d& b, const Vector3d& c, const Vector3d& d) {
    if (inwards) {
      face(a, b, c, d);
    } else {
      face(d, c, b, a);
    }
  };
  quad(p000, p001, p101, p100);                         // y = lo
  quad(p010, p110, p111, p011);                         // y = hi
  quad(p000, p010, p011, p001);                         // x = lo
  quad(p100, p101, p111, p110);                         // x = hi
  if (inwards) quad(p000, p100, p110, p010);            // floor
  if (inwards || withTop) quad(p001, p011, p111, p101); // ceiling or top
}

} // namespace korv::test
