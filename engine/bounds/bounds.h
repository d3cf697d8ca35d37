// Collision shapes of objects: an axis-aligned box, a sphere or a point, always centred on the
// object's position and never rotated. Every point a bounds takes or returns is relative to its
// centre.
#pragma once

#include "engine/math/vector3.h"

#include <optional>
#include <utility>

namespace korv {

// Where a half-ray enters and leaves a shape.
using HalfRayHit = std::optional<std::pair<Vector3d, Vector3d>>;

// The geometric questions the rest of the system asks of a collision shape.
class Bounds {
public:
  virtual ~Bounds() = default;

  // How far a brush plane with outward unit normal n moves out so that the expanded brush holds
  // every centre position at which the shape touches the brush.
  virtual double brush_expansion_distance(const Vector3d& n) const = 0;

  // Where the half-ray start + t * direction (t >= 0) enters and leaves the shape; a start inside
  // gives the start itself as the entry point.
  virtual HalfRayHit determine_halfray_intersection(const Vector3d& start, const Vector3d& direction) const = 0;

  virtual Vector3d half_extents() const = 0;
  virtual double height() const = 0;

  // Draws a yellow wireframe of the shape centred on the world position (needs a GL context).
  virtual void render(const Vector3d& position) const = 0;

  // The point of the shape furthest along the direction.
  virtual Vector3d support_point(const Vector3d& direction) const = 0;
};

// A box with half sizes sx, sy, sz along the axes ("aabb" in the definitions file).
class AABBBounds : public Bounds {
public:
  // Half sizes are stored as given: zero or negative ones are accepted.
  AABBBounds(double sx, double sy, double sz) : m_sx(sx), m_sy(sy), m_sz(sz) {}

  double sx() const { return m_sx; }
  double sy() const { return m_sy; }
  double sz() const { return m_sz; }

  double brush_expansion_distance(const Vector3d& n) const override;
  // Throws the box invariant's message when a half size is not strictly positive.
  HalfRayHit determine_halfray_intersection(const Vector3d& start, const Vector3d& direction) const override;
  Vector3d half_extents() const override { return Vector3d(m_sx, m_sy, m_sz); }
  double height() const override { return 2 * m_sz; }
  void render(const Vector3d& position) const override;
  Vector3d support_point(const Vector3d& direction) const override;

private:
  double m_sx, m_sy, m_sz;
};

// A sphere of the given radius ("sphere" in the definitions file).
class SphereBounds : public Bounds {
public:
  explicit SphereBounds(double radius) : m_radius(radius) {}

  double radius() const { return m_radius; }

  double brush_expansion_distance(const Vector3d&) const override { return m_radius; }
  HalfRayHit determine_halfray_intersection(const Vector3d& start, const Vector3d& direction) const override;
  Vector3d half_extents() const override { return Vector3d(m_radius, m_radius, m_radius); }
  double height() const override { return 2 * m_radius; }
  void render(const Vector3d& position) const override;
  // The radius times the direction as given: callers pass unit directions.
  Vector3d support_point(const Vector3d& direction) const override { return m_radius * direction; }

private:
  double m_radius;
};

// A shape without extent ("point" in the definitions file); a half-ray never hits it.
class PointBounds : public Bounds {
public:
  double brush_expansion_distance(const Vector3d&) const override { return 0; }
  HalfRayHit determine_halfray_intersection(const Vector3d&, const Vector3d&) const override { return std::nullopt; }
  Vector3d half_extents() const override { return Vector3d(0, 0, 0); }
  double height() const override { return 0; }
  void render(const Vector3d&) const override {}
  Vector3d support_point(const Vector3d&) const override { return Vector3d(0, 0, 0); }
};

} // namespace korv
