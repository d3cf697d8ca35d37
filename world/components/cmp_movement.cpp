/*
 * Moves the object's body for a span of time, keeping state between calls: the current nav polygon
 * index, a pending link crossing and the planes recently hit. Each pass of move first advances any
 * pending crossing. It then moves within the current nav polygon's plane when the body is on the
 * nav mesh, and otherwise moves straight through the onion tree. A straight move stops at the
 * first wall, records that wall's plane and slides the direction along it. MoveState carries the
 * seconds left, the direction (bent by sliding and by projection onto polygon planes) and the map
 * index for one call.
 */
#include "world/components/cmp_movement.h"

#include "engine/nav/find_nav_polygon.h"
#include "engine/nav/nav_manager.h"
#include "engine/polygons/polygon_geometry.h"
#include "engine/trees/transition.h"
#include "engine/util/exception.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/object_lookup.h"
#include "world/objects/object_manager.h"

#include <cmath>
#include <sstream>
#include <string>

namespace korv {

namespace {

// Enough for the walls of a corner and a floor, so that hitting them allocates nothing.
constexpr std::size_t kRecentPlaneCapacity = 8;

} // namespace

CmpMovement::CmpMovement() { m_recentPlanes.reserve(kRecentPlaneCapacity); }

std::shared_ptr<IObjectComponent> CmpMovement::load(const Properties& /*properties*/) {
  return std::make_shared<CmpMovement>();
}

void CmpMovement::check_dependencies() { check_dependency<ICmpSimulation>(); }

void CmpMovement::check_manager() const {
  if (!object_manager()) {
    throw Exception(own_type() + " (ObjectID " + std::to_string(object_id().value()) +
                    "): Used before its object manager is set");
  }
}

// When the object has no such component, check_dependency reports it before the null pointer would
// be dereferenced; the same holds in position_component.
ICmpSimulation& CmpMovement::simulation() const {
  check_manager();
  const std::shared_ptr<ICmpSimulation> body = object_manager()->get_component<ICmpSimulation>(object_id());
  if (!body) check_dependency<ICmpSimulation>();
  // The object's component map keeps the component alive while the object exists.
  return *body;
}

ICmpPosition& CmpMovement::position_component() const {
  check_manager();
  const std::shared_ptr<ICmpPosition> body = object_manager()->get_component<ICmpPosition>(object_id());
  if (!body) check_dependency<ICmpPosition>();
  return *body;
}

// Written as !(speed > 0) so that NaN is rejected along with 0 and negatives.
void CmpMovement::check_speed(double speed) const {
  // The time bookkeeping divides by the speed.
  if (!(speed > 0)) {
    std::ostringstream os;
    os << own_type() << " (ObjectID " << object_id().value() << "): The speed must be above 0, not " << speed;
    throw Exception(os.str());
  }
}

// Milliseconds become seconds, so 250 ms gives timeRemaining 0.25; the map index is fixed once for
// the whole move.
CmpMovement::MoveState CmpMovement::make_move_state(const ICmpSimulation& body, const Vector3d& direction,
                                                    int milliseconds) const {
  const int mapIndex = bounds_index(bounds_manager_of(*object_manager()), body);
  return MoveState{milliseconds / 1000.0, direction, mapIndex};
}

bool CmpMovement::attempt_navmesh_acquisition(const OnionPolygons& onionPolygons,
                                              const std::shared_ptr<OnionTree>& tree,
                                              const std::shared_ptr<NavMesh>& navMesh) {
  return attempt_navmesh_acquisition(position_component(), onionPolygons, tree, navMesh);
}

bool CmpMovement::attempt_navmesh_acquisition(const ICmpPosition& body, const OnionPolygons& onionPolygons,
                                              const std::shared_ptr<OnionTree>& tree,
                                              const std::shared_ptr<NavMesh>& navMesh) {
  // The previous index is passed in and the result is stored even when it is -1, so a failed
  // search leaves the nav mesh unacquired.
  m_curNavPolyIndex = find_nav_polygon(m_curNavPolyIndex, body.position(), onionPolygons, tree, navMesh);
  return m_curNavPolyIndex != -1;
}

// Example: 100 ms at speed 5 with a crossing needing 0.04 s: the first pass finishes the crossing
// with 0.06 s left, then moves on the new polygon with the rest.
void CmpMovement::move(const Vector3d& direction, double speed, int milliseconds, const OnionPolygons& onionPolygons,
                       const std::shared_ptr<OnionTree>& tree, const std::shared_ptr<NavManager>& navManager) {
  check_speed(speed);
  ICmpSimulation& body = simulation();
  MoveState state = make_move_state(body, direction, milliseconds);
  const std::shared_ptr<NavMesh> navMesh = navManager->dataset(state.mapIndex)->nav_mesh();

  for (;;) {
    const double passStart = state.timeRemaining;
    // A crossing that cannot finish sets the time to 0, which ends the move on the next line.
    if (m_traversal) continue_traversal(body, state, onionPolygons, *navMesh, speed);
    if (state.timeRemaining == 0) break;
    if (attempt_navmesh_acquisition(body, onionPolygons, tree, navMesh)) {
      navmesh_move(body, state, onionPolygons, *navMesh, tree, speed);
    } else {
      direct_move(body, state, tree, speed);
    }
    // The loop stops once time is used up or a pass consumed 0.1 ms or less; a start inside solid
    // space charges 1 ms per pass, so it still ends.
    if (!(state.timeRemaining > 0 && passStart - state.timeRemaining > 0.0001)) break;
  }
}

bool CmpMovement::single_move(const Vector3d& direction, double speed, int milliseconds,
                              const std::shared_ptr<OnionTree>& tree) {
  check_speed(speed);
  // No tree move while a crossing is pending; the caller is told it met an obstacle.
  if (m_traversal) return true;
  ICmpSimulation& body = simulation();
  MoveState state = make_move_state(body, direction, milliseconds);
  return direct_move(body, state, tree, speed);
}

// Example: speed 5, 0.2 s, direction (1,0,0) gives dest one unit ahead; a wall 0.4 units away
// stops the body there and charges 0.4 / 5 = 0.08 s.
bool CmpMovement::direct_move(ICmpSimulation& body, MoveState& state, const std::shared_ptr<OnionTree>& tree,
                              double speed) {
  const Vector3d p0 = body.position();
  Vector3d dest = p0 + state.direction * speed * state.timeRemaining;
  const Transition transition = find_first_transition(state.mapIndex, p0, dest, tree);

  bool hit = false;
  switch (transition.kind) {
  // Starting inside solid space, the body stays put; only the direction is bent, and 1 ms is
  // charged so that move's loop advances.
  case RESULT_SOLID:
    slide_on_recent_planes(body, state);
    state.timeRemaining -= 0.001;
    return true;
  case TRANSITION_EMPTY_TO_SOLID:
    dest = *transition.location;
    // The plane is recorded and the slide done before set_position, while the body is still at the
    // step's start.
    add_recent_plane(body, *transition.plane);
    slide_on_recent_planes(body, state);
    hit = true;
    break;
  default: // the whole segment empty, or leaving solid space
    break;
  }
  body.set_position(dest);
  state.timeRemaining -= distance(p0, dest) / speed;
  return hit;
}

void CmpMovement::add_recent_plane(const ICmpSimulation& body, const Plane& plane) {
  // The body has not moved yet: the planes it still touches are those through the step's start.
  const Vector3d& p = body.position();
  // Drops every plane whose distance from the start point is not under PLANE_EPSILON, then puts
  // the new plane first, even if an equal one is kept.
  std::erase_if(m_recentPlanes,
                [&p](const Plane& recent) { return !(std::fabs(recent.distance_to_point(p)) < PLANE_EPSILON); });
  m_recentPlanes.insert(m_recentPlanes.begin(), plane);
}

void CmpMovement::slide_on_recent_planes(const ICmpSimulation& body, MoveState& state) const {
  // One unit ahead, whatever the speed.
  const Vector3d q = body.position() + state.direction;
  // Only the newest blocking plane bends the direction.
  for (const Plane& plane : m_recentPlanes) {
    // Planes the look-ahead point lies on or in front of do not stand in the way.
    if (!(plane.distance_to_point(q) <= -PLANE_EPSILON)) continue;
    // Subtracts the direction's projection onto the plane normal: (0.707,0.707,0) against normal
    // (-1,0,0) becomes (0,0.707,0), then (0,1,0). A head-on direction drops to zero and ends the
    // move.
    state.direction -= project_onto(state.direction, plane.normal());
    if (state.direction.length() > 1e-10) {
      state.direction.normalize();
    } else {
      state.timeRemaining = 0;
    }
    return;
  }
}

void CmpMovement::navmesh_move(ICmpSimulation& body, MoveState& state, const OnionPolygons& onionPolygons,
                               const NavMesh& navMesh, const std::shared_ptr<OnionTree>& tree, double speed) {
  const NavPolygon& navPolygon = *navMesh.polygons()[m_curNavPolyIndex];
  const auto& collisionPolygon = *onionPolygons[navPolygon.collision_polygon()];
  const Vector3d normal = make_plane(collisionPolygon).normal();

  // Flattens the direction into the polygon's plane; a nearly zero result is not normalized, so
  // dest stays near p0.
  state.direction -= project_onto(state.direction, normal);
  if (state.direction * state.direction > 1e-20) state.direction.normalize();

  const Vector3d p0 = body.position();
  const Vector3d dest = p0 + state.direction * speed * state.timeRemaining;

  // The first link in out_links order that the segment crosses is taken, not necessarily the
  // nearest one.
  for (const int linkIndex : navPolygon.out_links()) {
    const std::optional<Vector3d> crossing = navMesh.links()[linkIndex]->intersection(p0, dest);
    if (!crossing) continue;
    body.set_position(*crossing);
    state.timeRemaining -= distance(p0, *crossing) / speed;
    // The nav polygon changes only when the crossing completes.
    m_traversal = std::make_shared<Traversal>(Traversal{linkIndex, *crossing, 0});
    return;
  }

  // No link was crossed and the end stays on the polygon, so all remaining time is used; otherwise
  // the flattened direction goes through the tree.
  if (point_in_polygon(collisionPolygon, dest)) {
    body.set_position(dest);
    state.timeRemaining = 0;
    return;
  }
  direct_move(body, state, tree, speed);
}

void CmpMovement::continue_traversal(ICmpSimulation& body, MoveState& state, const OnionPolygons& onionPolygons,
                                     const NavMesh& navMesh, double speed) {
  if (!m_traversal) return;
  // A copy, because m_traversal is reset or replaced below while startPoint is still needed.
  const Traversal traversal = *m_traversal;
  // A change of posture between moves may bring another map's mesh with fewer links.
  if (traversal.linkIndex < 0 || traversal.linkIndex >= static_cast<int>(navMesh.links().size())) {
    throw Exception(own_type() + " (ObjectID " + std::to_string(object_id().value()) +
                    "): The nav mesh has no link with index " + std::to_string(traversal.linkIndex));
  }
  const NavLink& link = *navMesh.links()[traversal.linkIndex];
  // Example: a link taking 0.5 s with fraction 0.4 done needs 0.3 s more.
  const double needed = link.traversal_time(speed) * (1 - traversal.fraction);

  if (needed <= state.timeRemaining) {
    m_curNavPolyIndex = link.destination();
    m_traversal.reset();
    const Vector3d p = link.traverse(traversal.startPoint, 1.0);
    body.set_position(p);
    state.timeRemaining -= needed;

    // A little way into the destination polygon, so that the next pass finds the body on it.
    const auto& collisionPolygon = *onionPolygons[navMesh.polygons()[m_curNavPolyIndex]->collision_polygon()];
    const Vector3d along = project_onto_plane(state.direction, make_plane(collisionPolygon).normal());
    const Vector3d nudged = p + along * 0.001;
    // The nudge of 0.001 along the flattened direction is kept only if it stays on the destination
    // polygon.
    if (point_in_polygon(collisionPolygon, nudged)) body.set_position(nudged);
    return;
  }

  // With 0.1 s left of the 0.3 s needed, fraction becomes 0.4 + 0.6 × 0.1 / 0.3 = 0.6 and the time
  // is used up.
  const double fraction = traversal.fraction + (1 - traversal.fraction) * state.timeRemaining / needed;
  m_traversal = std::make_shared<Traversal>(Traversal{traversal.linkIndex, traversal.startPoint, fraction});
  body.set_position(link.traverse(traversal.startPoint, fraction));
  state.timeRemaining = 0;
}

} // namespace korv
