// The vertex types of polygons beyond plain positions: textured vertices of render polygons and
// textured, lightmapped vertices of lit levels. Each starts with its position, so any vertex can be
// used where a position is wanted.
#pragma once

#include "engine/math/vector3.h"

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korv {

// The position of any vertex type.
inline const Vector3d& position_of(const Vector3d& vertex) { return vertex; }

// A position with texture coordinates u, v.
struct TexturedVector3d : Vector3d {
  double u{}, v{};

  TexturedVector3d() = default;
  TexturedVector3d(double x_, double y_, double z_, double u_, double v_) : Vector3d(x_, y_, z_), u(u_), v(v_) {}

  // From exactly five component strings (x y z u v), each a whole number.
  explicit TexturedVector3d(std::span<const std::string_view> components);
};

// "( x y z u v )" in the stream's current number format.
std::ostream& operator<<(std::ostream& os, const TexturedVector3d& vertex);

// A position with texture coordinates u, v and lightmap coordinates lu, lv.
struct TexturedLitVector3d : Vector3d {
  double u{}, v{}, lu{}, lv{};

  TexturedLitVector3d() = default;
  TexturedLitVector3d(double x_, double y_, double z_, double u_, double v_, double lu_, double lv_)
      : Vector3d(x_, y_, z_), u(u_), v(v_), lu(lu_), lv(lv_) {}

  // From exactly seven component strings (x y z u v lu lv), each a whole number.
  explicit TexturedLitVector3d(std::span<const std::string_view> components);
};

} // namespace korv
