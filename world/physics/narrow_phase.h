// The narrow phase: the exact contact tests of one step, between two bodies (by Minkowski portal
// refinement on support mappings of their shapes) and between a body and the level's onion tree.
#pragma once

#include "engine/bounds/bounds_manager.h"
#include "engine/trees/onion_tree.h"
#include "world/physics/contact.h"
#include "world/physics/physics_object.h"

#include <memory>
#include <optional>

namespace korv {

// A convex shape given by the point farthest along any unit direction.
class SupportMapping {
public:
  virtual ~SupportMapping() = default;
  virtual Vector3d support(const Vector3d& direction) const = 0;
};

// A bounds, centred on the origin.
class BoundsSupportMapping : public SupportMapping {
public:
  explicit BoundsSupportMapping(std::shared_ptr<Bounds> bounds) : m_bounds(std::move(bounds)) {}
  Vector3d support(const Vector3d& direction) const override { return m_bounds->support_point(direction); }

private:
  std::shared_ptr<Bounds> m_bounds;
};

// The segment from a to b; b on a tie.
class SegmentSupportMapping : public SupportMapping {
public:
  SegmentSupportMapping(const Vector3d& a, const Vector3d& b) : m_a(a), m_b(b) {}
  Vector3d support(const Vector3d& direction) const override { return (m_b - m_a) * direction >= 0 ? m_b : m_a; }

private:
  Vector3d m_a, m_b;
};

// A shape swept along a segment.
class SweptSupportMapping : public SupportMapping {
public:
  SweptSupportMapping(std::shared_ptr<SupportMapping> shape, std::shared_ptr<SupportMapping> segment)
      : m_shape(std::move(shape)), m_segment(std::move(segment)) {}
  Vector3d support(const Vector3d& direction) const override {
    return m_segment->support(direction) + m_shape->support(direction);
  }

private:
  std::shared_ptr<SupportMapping> m_shape, m_segment;
};

// The Minkowski difference A - B.
class MinkDiffSupportMapping : public SupportMapping {
public:
  MinkDiffSupportMapping(std::shared_ptr<SupportMapping> a, std::shared_ptr<SupportMapping> b)
      : m_a(std::move(a)), m_b(std::move(b)) {}
  Vector3d support(const Vector3d& direction) const override {
    return m_a->support(direction) - m_b->support(-direction);
  }

private:
  std::shared_ptr<SupportMapping> m_a, m_b;
};

// The shapes of one object-object test, in the first body's frame (its centre at the origin).
struct ContactShapes {
  // The first body's bounds.
  std::shared_ptr<SupportMapping> first;
  // The second body's bounds swept along its path relative to the first body.
  std::shared_ptr<SupportMapping> second;
  // second - first: holds the origin exactly when the two bodies met.
  std::shared_ptr<SupportMapping> difference;
  // A point inside the difference: the second body's centre at mid-step, never the origin itself.
  Vector3d interior;
  // How far the second body moved relative to the first during the step.
  Vector3d motion;
};

// Refinement steps (discovery and refinement together) after which a test gives up with no
// contact; real pairs need a handful, so only degenerate input comes near it.
constexpr int MAX_PORTAL_ITERATIONS = 300;

// Throws the bounds manager's message when a body's bounds name nothing.
ContactShapes build_support_mappings(const BoundsManager& boundsManager, const PhysicsObject& first,
                                     const PhysicsObject& second);

// Whether the origin lies in the difference shape, started from its interior point. Any Exception
// inside, such as a direction too short to normalise, counts as no contact.
bool minkowski_portal_refinement(const Vector3d& interior, const SupportMapping& difference);

// The contact of a hit: normal from the second body's mid-step centre toward the first's, the two
// surface points facing each other and the time along the relative motion. The second point is
// still in the first body's frame.
Contact make_object_object_contact(const BoundsManager& boundsManager, PhysicsObject& first, PhysicsObject& second,
                                   const ContactShapes& shapes);

// Makes the second point relative to the second body's position.
void finish_object_object_contact(Contact& contact);

// Whether the two bodies met at any moment of the step just integrated.
std::optional<Contact> find_object_object_contact(const BoundsManager& boundsManager, PhysicsObject& first,
                                                  PhysicsObject& second);

// Whether the body's centre passed from empty into solid space of its collision map (the bounds
// index of its group and posture) during the step. Throws the bounds manager's message, and the
// tree's for a map outside it.
std::optional<Contact> find_object_world_contact(PhysicsObject& object, const BoundsManager& boundsManager,
                                                 const std::shared_ptr<OnionTree>& tree);

} // namespace korv
