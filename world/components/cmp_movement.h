// The movement of a biped: along the nav mesh while it stands on it (crossing links between nav
// polygons), otherwise in straight lines through the onion tree, stopping at walls and sliding
// along those it has recently hit.
#pragma once

#include "engine/math/plane.h"
#include "engine/math/vector3.h"
#include "engine/util/properties.h"
#include "world/objects/interfaces/icmp_movement.h"

#include <memory>
#include <vector>

namespace korv {

class ICmpPosition;
class ICmpSimulation;

class CmpMovement : public ICmpMovement {
public:
  // A link crossing under way: where the mover reached the link's entry edge and the share done.
  struct Traversal {
    int linkIndex;
    Vector3d startPoint;
    double fraction;
  };

  CmpMovement();

  // The loader of type "Movement": no properties.
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);

  Properties save() const override { return {}; }
  // Requires a Simulation component.
  void check_dependencies() override;

  bool attempt_navmesh_acquisition(const OnionPolygons& onionPolygons, const std::shared_ptr<OnionTree>& tree,
                                   const std::shared_ptr<NavMesh>& navMesh) override;
  int cur_nav_poly_index() const override { return m_curNavPolyIndex; }
  // Moves for the time at the speed (above 0, else it throws): along the nav mesh where the body
  // stands on it, else through the tree, pass after pass until the time is used up or a pass
  // gets nowhere.
  void move(const Vector3d& direction, double speed, int milliseconds, const OnionPolygons& onionPolygons,
            const std::shared_ptr<OnionTree>& tree, const std::shared_ptr<NavManager>& navManager) override;
  double run_speed() const override { return 10; }
  void set_navmesh_unacquired() override { m_curNavPolyIndex = -1; }
  // One straight move through the tree, without the nav mesh; whether it met an obstacle (true at
  // once, without moving, while a link crossing is pending). The speed must be above 0.
  bool single_move(const Vector3d& direction, double speed, int milliseconds,
                   const std::shared_ptr<OnionTree>& tree) override;
  bool traversal_in_progress() const override { return m_traversal != nullptr; }
  double walk_speed() const override { return 5; }

private:
  // The working record of one move.
  struct MoveState {
    double timeRemaining;
    Vector3d direction;
    int mapIndex;
  };

  // The object's body, or its position; each throws before the manager is set and when the object
  // lacks the component.
  ICmpSimulation& simulation() const;
  ICmpPosition& position_component() const;
  void check_manager() const;
  void check_speed(double speed) const;
  MoveState make_move_state(const ICmpSimulation& body, const Vector3d& direction, int milliseconds) const;

  // The acquisition for a body already at hand.
  bool attempt_navmesh_acquisition(const ICmpPosition& body, const OnionPolygons& onionPolygons,
                                   const std::shared_ptr<OnionTree>& tree, const std::shared_ptr<NavMesh>& navMesh);
  // A straight move through the tree, stopping at the first wall; whether it met one.
  bool direct_move(ICmpSimulation& body, MoveState& state, const std::shared_ptr<OnionTree>& tree, double speed);
  void add_recent_plane(const ICmpSimulation& body, const Plane& plane);
  void slide_on_recent_planes(const ICmpSimulation& body, MoveState& state) const;
  // A move within the current nav polygon's plane, up to the first out-link crossed.
  void navmesh_move(ICmpSimulation& body, MoveState& state, const OnionPolygons& onionPolygons, const NavMesh& navMesh,
                    const std::shared_ptr<OnionTree>& tree, double speed);
  // Completes (or advances) a pending link crossing.
  void continue_traversal(ICmpSimulation& body, MoveState& state, const OnionPolygons& onionPolygons,
                          const NavMesh& navMesh, double speed);

  int m_curNavPolyIndex = -1;
  std::shared_ptr<Traversal> m_traversal;
  // Newest first; may hold the same plane more than once.
  std::vector<Plane> m_recentPlanes;
};

} // namespace korv
