/*
 * Tests each pair of bodies, and each body against the level, for a meeting during the step just
 * integrated. A pair test builds, in the first body's frame, the difference between the second
 * body's bounds swept along its relative path and the first body's bounds, and asks portal
 * refinement whether the origin lies inside. A hit yields a normal, two surface points and a time,
 * and the second point is then moved into the second body's frame. The world test follows the
 * body's centre through the onion tree and reports the first crossing into solid space.
 */
#include "world/physics/narrow_phase.h"

#include "engine/trees/transition.h"
#include "engine/util/exception.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace korv {
namespace {

Vector3d normalised(Vector3d v) { return v.normalize(); }

// Portal refinement from p0 as interior point; any support point not past the origin along the
// current normal (p * n <= 0) proves the origin outside the shape.
bool refine(const Vector3d& p0, const SupportMapping& d) {
  Vector3d n = normalised(-p0);
  Vector3d p1 = d.support(n);
  if (p1 * n <= 0) return false;

  n = cross(p0, p1);
  // The interior point, p1 and the origin in line: the origin is inside when p1 lies beyond it.
  if (n * n < 1e-6) return (p1 - p0) * (p1 - p0) > p0 * p0;

  n.normalize();
  Vector3d p2 = d.support(n);
  if (p2 * n <= 0) return false;

  n = normalised(cross(p1 - p0, p2 - p0));
  // n must face from p0 toward the origin; swapping p1 and p2 reverses the winding together with
  // the normal.
  if (p0 * n > 0) {
    std::swap(p1, p2);
    n = -n;
  }

  int iterations = 0;
  Vector3d p3;
  // Portal discovery: a triangle p1 p2 p3 through which the ray from p0 toward the origin passes.
  for (;;) {
    if (iterations >= MAX_PORTAL_ITERATIONS) return false;
    ++iterations;
    p3 = d.support(n);
    if (p3 * n <= 0) return false;
    // The origin lies outside the face p0 p2 p3, so p3 replaces p1; the next branch does the same
    // for the face p0 p3 p1.
    if (cross(p2, p3) * p0 > 0) {
      p1 = p3;
      n = normalised(cross(p1 - p0, p2 - p0));
    } else if (cross(p3, p1) * p0 > 0) {
      p2 = p3;
      n = normalised(cross(p1 - p0, p3 - p0));
    } else {
      break;
    }
  }

  // Portal refinement: move the portal out toward the shape's surface until the origin is known to
  // be behind it (a hit) or the surface is known to pass in front of the origin.
  for (;;) {
    if (iterations >= MAX_PORTAL_ITERATIONS) return false;
    ++iterations;
    n = normalised(cross(p2 - p1, p3 - p1));
    // With n facing away from p0, n * p1 > 0 puts the origin on p0's side of the portal, inside
    // the shape.
    if (n * p1 > 0) return true;
    const Vector3d p4 = d.support(n);
    if (p4 * n <= 0) return false;
    // The support plane is under 0.001 beyond the portal: the surface is reached while the origin
    // is still outside.
    if ((p4 - p1) * n < 0.001) return false;
    // Keeps the sub-triangle of p1 p2 p3 p4 that the ray from p0 toward the origin still passes
    // through.
    if (cross(p1, p4) * p0 > 0) {
      if (cross(p2, p4) * p0 > 0) {
        p1 = p4;
      } else {
        p3 = p4;
      }
    } else {
      if (cross(p3, p4) * p0 > 0) {
        p2 = p4;
      } else {
        p1 = p4;
      }
    }
  }
}

} // namespace

int collision_map_index(const BoundsManager& boundsManager, const PhysicsObject& object) {
  const auto* normal = dynamic_cast<const NormalPhysicsObject*>(&object);
  return normal ? boundsManager.lookup_bounds_index(normal->bounds_group(), normal->posture()) : -1;
}

ContactBody make_contact_body(const BoundsManager& boundsManager, PhysicsObject& object) {
  ContactBody body;
  body.object = &object;
  // A NormalPhysicsObject's bounds are those of its map index: one look-up serves both.
  body.mapIndex = collision_map_index(boundsManager, object);
  body.bounds = body.mapIndex != -1 ? boundsManager.bounds(body.mapIndex) : object.bounds(boundsManager);
  const Vector3d e = body.bounds->half_extents();
  body.box = swept_box(object, e);
  // A NaN half extent fails every comparison and gets the unbounded reach, as a negative one does.
  if (e.x >= 0 && e.y >= 0 && e.z >= 0) {
    const Vector3d& low = body.box.minimum;
    const Vector3d& high = body.box.maximum;
    const double magnitude = std::max(
        {std::abs(low.x), std::abs(low.y), std::abs(low.z), std::abs(high.x), std::abs(high.y), std::abs(high.z)});
    // Each box grows by half the reach, so two boxes overlap once their gap is under the full
    // reach; a box from 0 to 1 gets w of about 0.02 and reaches from -0.02 to 1.02.
    const double w = 0.5 * OBJECT_CONTACT_REACH + 1e-12 * magnitude;
    body.reach = SweptBox{low - Vector3d(w, w, w), high + Vector3d(w, w, w)};
  } else {
    const double inf = std::numeric_limits<double>::infinity();
    body.reach = SweptBox{Vector3d(-inf, -inf, -inf), Vector3d(inf, inf, inf)};
  }
  return body;
}

ContactShapes::ContactShapes(const Bounds& boundsA, const Bounds& boundsB, const Vector3d& relativeStart,
                             const Vector3d& relativeEnd)
    : first(boundsA), secondBounds(boundsB), path(relativeStart, relativeEnd), second(secondBounds, path),
      difference(second, first), interior((relativeStart + relativeEnd) * 0.5), motion(relativeEnd - relativeStart) {
  // refine normalises the negated interior point, so a centre at the origin is moved off it by a
  // small fixed offset.
  if (interior * interior < 1e-6) interior = Vector3d(0.001, 0, 0);
}

ContactShapes build_support_mappings(const ContactBody& first, const ContactBody& second) {
  const PhysicsObject& a = *first.object;
  const PhysicsObject& b = *second.object;
  // A body never integrated has no previous position and counts as still, so its path is a single
  // point.
  const Vector3d startA = a.previous_position().value_or(a.position());
  const Vector3d startB = b.previous_position().value_or(b.position());
  // ContactShapes can be neither copied nor moved; returning this prvalue relies on the guaranteed
  // copy elision of C++17.
  return ContactShapes(*first.bounds, *second.bounds, startB - startA, b.position() - a.position());
}

bool minkowski_portal_refinement(const Vector3d& interior, const SupportMapping& difference) {
  try {
    return refine(interior, difference);
  } catch (const Exception&) {
    return false;
  }
}

Contact make_object_object_contact(const ContactBody& first, const ContactBody& second, const ContactShapes& shapes) {
  const Vector3d n = normalised(-shapes.interior);
  // f is the first body's point facing the second and g the swept second body's point facing the
  // first; along n they overlap by (g - f) * n.
  const Vector3d f = shapes.first.support(-n);
  const Vector3d g = shapes.second.support(n);
  const double l = shapes.motion * n;
  // Overlap over closing distance is the part of the step spent overlapping: overlap 0.25 with l =
  // 1 gives time 0.75; with no closing motion the time is 0.
  const double time = l > 0 ? 1 - ((g - f) * n) / l : 0;
  return Contact(first.mapIndex, second.mapIndex, n, first.object, second.object, f, g, time);
}

void finish_object_object_contact(Contact& contact) {
  // From the first body's frame to the second's: g = (1, 0, 0) with the first body at (5, 0, 0)
  // and the second at (6, 0, 0) becomes (0, 0, 0).
  contact.set_second_point(contact.second_point() + contact.first_object()->position() -
                           contact.second_object()->position());
}

std::optional<Contact> find_object_object_contact(const ContactBody& first, const ContactBody& second) {
  const ContactShapes shapes = build_support_mappings(first, second);
  if (!minkowski_portal_refinement(shapes.interior, shapes.difference)) return std::nullopt;
  Contact contact = make_object_object_contact(first, second, shapes);
  finish_object_object_contact(contact);
  return contact;
}

std::optional<Contact> find_object_object_contact(const BoundsManager& boundsManager, PhysicsObject& first,
                                                  PhysicsObject& second) {
  return find_object_object_contact(make_contact_body(boundsManager, first), make_contact_body(boundsManager, second));
}

std::optional<Contact> find_object_world_contact(PhysicsObject& object, const BoundsManager& boundsManager,
                                                 const std::shared_ptr<OnionTree>& tree) {
  return find_object_world_contact(object, collision_map_index(boundsManager, object), tree);
}

std::optional<Contact> find_object_world_contact(PhysicsObject& object, int map,
                                                 const std::shared_ptr<OnionTree>& tree) {
  // A body without a bounds group has no collision map to move through.
  if (map == -1) return std::nullopt;
  const Vector3d start = object.previous_position().value_or(object.position());
  const Vector3d& end = object.position();

  Transition t = find_first_transition(map, start, end, tree);
  if (t.kind == RESULT_SOLID) {
    // Starting embedded: look again from a little behind the start, to find the splitter that the
    // body came in through.
    Vector3d d = end - start;
    // Motion under 0.001 long gives no direction to back up along, so an embedded, nearly still
    // body reports nothing.
    if (d * d < 1e-6) return std::nullopt;
    d.normalize();
    t = find_first_transition(map, start - d * 0.1, end, tree);
  }
  // Any result but an empty-to-solid crossing makes no contact.
  if (t.kind != TRANSITION_EMPTY_TO_SOLID) return std::nullopt;

  const Vector3d& location = *t.location;
  const Vector3d path = end - start;
  const Vector3d reached = location - start;
  // Distance reached over path length: a crossing 0.5 along a path of length 2 gives time 0.25.
  const double time = std::sqrt((reached * reached) / (path * path));
  return Contact(map, std::nullopt, t.plane->normal(), &object, nullptr, Vector3d(0, 0, 0), location, time);
}

} // namespace korv
