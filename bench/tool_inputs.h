// Input generators of the tool benchmarks: level-like polygon sets of growing size.
#pragma once

#include "tools/common/geometry/tool_polygons.h"

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace korv::bench {

using Polygons = std::vector<std::shared_ptr<TexturedPolygon>>;

// A quadrilateral with texture coordinates taken from the positions.
inline std::shared_ptr<TexturedPolygon> quad(const Vector3d& a, const Vector3d& b, const Vector3d& c,
                                             const Vector3d& d) {
  std::vector<TexturedVector3d> vertices;
  for (const Vector3d& p : {a, b, c, d})
    vertices.emplace_back(p.x, p.y, p.z, p.x + p.y, p.z);
  return std::make_shared<TexturedPolygon>(vertices, "stone");
}

// The faces of the box, facing inwards (a room) or outwards (a pillar); a pillar has no top or
// bottom face, since it stands from floor to ceiling.
inline void add_box(Polygons& polygons, const Vector3d& lo, const Vector3d& hi, bool inwards) {
  const Vector3d p000(lo.x, lo.y, lo.z), p100(hi.x, lo.y, lo.z), p110(hi.x, hi.y, lo.z), p010(lo.x, hi.y, lo.z);
  const Vector3d p001(lo.x, lo.y, hi.z), p101(hi.x, lo.y, hi.z), p111(hi.x, hi.y, hi.z), p011(lo.x, hi.y, hi.z);
  std::vector<std::shared_ptr<TexturedPolygon>> faces;
  const auto face = [&](const Vector3d& a, const Vector3d& b, const Vector3d& c, const Vector3d& d) {
    // Written facing inwards; reversed for outward faces.
    polygons.push_back(inwards ? quad(a, b, c, d) : quad(d, c, b, a));
  };
  face(p000, p001, p101, p100); // y = lo
  face(p010, p110, p111, p011); // y = hi
  face(p000, p010, p011, p001); // x = lo
  face(p100, p101, p111, p110); // x = hi
  if (inwards) {
    face(p000, p100, p110, p010); // floor
    face(p001, p011, p111, p101); // ceiling
  }
}

// A square hall with k x k pillars standing in a grid.
inline Polygons pillar_hall(int k) {
  Polygons polygons;
  const double spacing = 10;
  const double size = spacing * (k + 1);
  add_box(polygons, Vector3d(0, 0, 0), Vector3d(size, size, 8), true);
  for (int i = 1; i <= k; ++i) {
    for (int j = 1; j <= k; ++j) {
      const Vector3d centre(spacing * i, spacing * j, 0);
      add_box(polygons, centre + Vector3d(-1, -1, 0), centre + Vector3d(1, 1, 8), false);
    }
  }
  return polygons;
}

// A room whose floor and ceiling are regular n-gons, with n walls, all facing inwards.
inline Polygons prism_room(int n) {
  Polygons polygons;
  std::vector<Vector3d> ring;
  for (int i = 0; i < n; ++i) {
    const double angle = 2 * 3.141592654 * i / n;
    ring.emplace_back(100 * std::cos(angle), 100 * std::sin(angle), 0);
  }
  const Vector3d up(0, 0, 10);
  for (int i = 0; i < n; ++i) {
    const Vector3d& a = ring[i];
    const Vector3d& b = ring[(i + 1) % n];
    polygons.push_back(quad(a, a + up, b + up, b));
  }
  std::vector<TexturedVector3d> floor, ceiling;
  for (int i = 0; i < n; ++i) {
    const Vector3d& p = ring[i];
    floor.emplace_back(p.x, p.y, p.z, p.x, p.y);
    const Vector3d& q = ring[n - 1 - i];
    ceiling.emplace_back(q.x, q.y, q.z + 10, q.x, q.y);
  }
  polygons.push_back(std::make_shared<TexturedPolygon>(floor, "floor"));
  polygons.push_back(std::make_shared<TexturedPolygon>(ceiling, "ceiling"));
  return polygons;
}

// n triangles of random position and orientation in a cube, from a fixed seed.
inline Polygons triangle_soup(int n) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> coordinate(0, 100);
  std::uniform_real_distribution<double> offset(-5, 5);
  Polygons polygons;
  while (static_cast<int>(polygons.size()) < n) {
    const Vector3d a(coordinate(random), coordinate(random), coordinate(random));
    const Vector3d b = a + Vector3d(offset(random), offset(random), offset(random));
    const Vector3d c = a + Vector3d(offset(random), offset(random), offset(random));
    if (cross(b - a, c - a).length() < 1) continue; // too thin to be a face
    std::vector<TexturedVector3d> vertices;
    for (const Vector3d& p : {a, b, c})
      vertices.emplace_back(p.x, p.y, p.z, p.x, p.y);
    polygons.push_back(std::make_shared<TexturedPolygon>(vertices, "soup"));
  }
  return polygons;
}

} // namespace korv::bench
