// The interface of a biped's movement through the onion tree and along the nav mesh.
#pragma once

#include "engine/math/vector3.h"
#include "world/objects/interfaces/level_geometry.h"
#include "world/objects/object_component.h"

#include <memory>
#include <string>

namespace korv {

class ICmpMovement : public ObjectComponent {
public:
  static std::string static_group_type() { return "Movement"; }
  static std::string static_type_name() { return "Movement"; }
  std::string group_type() const override { return static_group_type(); }
  std::string own_type() const override { return static_type_name(); }

  // Whether the object stands on a polygon of the nav mesh (remembered as the current one).
  virtual bool attempt_navmesh_acquisition(const OnionPolygons& onionPolygons, const std::shared_ptr<OnionTree>& tree,
                                           const std::shared_ptr<NavMesh>& navMesh) = 0;
  virtual int cur_nav_poly_index() const = 0;
  virtual void move(const Vector3d& direction, double speed, int milliseconds, const OnionPolygons& onionPolygons,
                    const std::shared_ptr<OnionTree>& tree, const std::shared_ptr<NavManager>& navManager) = 0;
  virtual double run_speed() const = 0;
  virtual void set_navmesh_unacquired() = 0;
  virtual bool single_move(const Vector3d& direction, double speed, int milliseconds,
                           const std::shared_ptr<OnionTree>& tree) = 0;
  virtual bool traversal_in_progress() const = 0;
  virtual double walk_speed() const = 0;
};

} // namespace korv
