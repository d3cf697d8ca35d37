// The narrow phase: the exact contact tests of one step, between two bodies (by Minkowski portal
// refinement on support mappings of their shapes) and between a body and the level's onion tree.
#pragma once

#include "engine/bounds/bounds_manager.h"
#include "engine/trees/onion_tree.h"
#include "world/physics/broad_phase.h"
#include "world/physics/contact.h"
#include "world/physics/physics_object.h"

#include <memory>
#include <optional>

namespace korv {

// A convex shape given by the point farthest along any unit direction. The mappings of one test
// refer to their parts without owning them and live on the stack for that test, so a pair costs no
// allocation.
class SupportMapping {
public:
  virtual ~SupportMapping() = default;
  virtual Vector3d support(const Vector3d& direction) const = 0;
};

// A bounds, centred on the origin.
class BoundsSupportMapping final : public SupportMapping {
public:
  explicit BoundsSupportMapping(const Bounds& bounds) : m_bounds(&bounds) {}
  Vector3d support(const Vector3d& direction) const override { return m_bounds->support_point(direction); }

private:
  const Bounds* m_bounds;
};

// The segment from a to b; b on a tie.
class SegmentSupportMapping final : public SupportMapping {
public:
  SegmentSupportMapping(const Vector3d& a, const Vector3d& b) : m_a(a), m_b(b) {}
  Vector3d support(const Vector3d& direction) const override { return (m_b - m_a) * direction >= 0 ? m_b : m_a; }

private:
  Vector3d m_a, m_b;
};

// A shape swept along a segment.
class SweptSupportMapping final : public SupportMapping {
public:
  SweptSupportMapping(const SupportMapping& shape, const SupportMapping& segment)
      : m_shape(&shape), m_segment(&segment) {}
  Vector3d support(const Vector3d& direction) const override {
    return m_segment->support(direction) + m_shape->support(direction);
  }

private:
  const SupportMapping* m_shape;
  const SupportMapping* m_segment;
};

// The Minkowski difference A - B.
class MinkDiffSupportMapping final : public SupportMapping {
public:
  MinkDiffSupportMapping(const SupportMapping& a, const SupportMapping& b) : m_a(&a), m_b(&b) {}
  Vector3d support(const Vector3d& direction) const override {
    return m_a->support(direction) - m_b->support(-direction);
  }

private:
  const SupportMapping* m_a;
  const SupportMapping* m_b;
};

// A body as the contact tests of one step see it: its bounds and collision map are looked up once
// per step, not once per pair.
struct ContactBody {
  PhysicsObject* object = nullptr;
  std::shared_ptr<Bounds> bounds;
  // The bounds index of a NormalPhysicsObject's group and posture; -1 for any other kind of body.
  int mapIndex = -1;
  // The box swept by the bounds in the step.
  SweptBox box;
  // The swept box widened by half the reach of the object-object test (below); all of space for
  // bounds of negative or undefined size, whose shapes their boxes do not hold.
  SweptBox reach;
};

// How far from touching shapes the object-object test can still report a hit: when the interior
// point, the first support point and the origin are in line within its tolerance (their cross
// product's squared length below 1e-6), the origin can lie up to sqrt(1e-3) outside the difference
// shape. Rounding adds a part in 1e12 of the coordinates.
constexpr double OBJECT_CONTACT_REACH = 0.04;

// Throws the bounds manager's message when the body's bounds name nothing.
ContactBody make_contact_body(const BoundsManager& boundsManager, PhysicsObject& object);

// Whether the two bodies' swept boxes come within reach of each other. When they do not, the
// object-object test of the pair finds nothing and can be skipped.
inline bool may_touch(const ContactBody& first, const ContactBody& second) {
  return boxes_overlap(first.reach, second.reach);
}

// The collision map of a body: the bounds index of a NormalPhysicsObject's group and posture, -1
// for any other kind of body. Throws the bounds manager's message when they name nothing.
int collision_map_index(const BoundsManager& boundsManager, const PhysicsObject& object);

// The shapes of one object-object test, in the first body's frame (its centre at the origin). Its
// mappings refer to each other and to the bodies' bounds: it is neither copied nor moved.
struct ContactShapes {
  // The bodies' bounds, and the second body's centre at the start and the end of the step relative
  // to the first body's.
  ContactShapes(const Bounds& boundsA, const Bounds& boundsB, const Vector3d& relativeStart,
                const Vector3d& relativeEnd);
  ContactShapes(const ContactShapes&) = delete;
  ContactShapes& operator=(const ContactShapes&) = delete;

  // The first body's bounds.
  BoundsSupportMapping first;
  BoundsSupportMapping secondBounds;
  // The second body's path relative to the first body.
  SegmentSupportMapping path;
  // The second body's bounds swept along its path.
  SweptSupportMapping second;
  // second - first: holds the origin exactly when the two bodies met.
  MinkDiffSupportMapping difference;
  // A point inside the difference: the second body's centre at mid-step, never the origin itself.
  Vector3d interior;
  // How far the second body moved relative to the first during the step.
  Vector3d motion;
};

// Refinement steps (discovery and refinement together) after which a test gives up with no
// contact; real pairs need a handful, so only degenerate input comes near it.
constexpr int MAX_PORTAL_ITERATIONS = 300;

ContactShapes build_support_mappings(const ContactBody& first, const ContactBody& second);

// Whether the origin lies in the difference shape, started from its interior point. Any Exception
// inside, such as a direction too short to normalise, counts as no contact.
bool minkowski_portal_refinement(const Vector3d& interior, const SupportMapping& difference);

// The contact of a hit: normal from the second body's mid-step centre toward the first's, the two
// surface points facing each other and the time along the relative motion. The second point is
// still in the first body's frame.
Contact make_object_object_contact(const ContactBody& first, const ContactBody& second, const ContactShapes& shapes);

// Makes the second point relative to the second body's position.
void finish_object_object_contact(Contact& contact);

// Whether the two bodies met at any moment of the step just integrated.
std::optional<Contact> find_object_object_contact(const ContactBody& first, const ContactBody& second);
// The same, looking the bodies' bounds up; throws the bounds manager's message when they name
// nothing.
std::optional<Contact> find_object_object_contact(const BoundsManager& boundsManager, PhysicsObject& first,
                                                  PhysicsObject& second);

// Whether the body's centre passed from empty into solid space of its collision map during the
// step; a map index of -1 (a body of another kind) finds nothing. Throws the tree's message for a
// map outside it.
std::optional<Contact> find_object_world_contact(PhysicsObject& object, int mapIndex,
                                                 const std::shared_ptr<OnionTree>& tree);
// The same, looking the body's collision map up; throws the bounds manager's message when its group
// or posture names nothing.
std::optional<Contact> find_object_world_contact(PhysicsObject& object, const BoundsManager& boundsManager,
                                                 const std::shared_ptr<OnionTree>& tree);

} // namespace korv
