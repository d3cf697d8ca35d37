// The interfaces of an object's place in the world: a bare position, or a physical body (both in
// group "Simulation", so asking for a position finds either).
#pragma once

#include "engine/math/vector3.h"
#include "world/objects/object_component.h"

#include <string>

namespace korv {

class ICmpPosition : public ObjectComponent {
public:
  static std::string static_group_type() { return "Simulation"; }
  static std::string static_type_name() { return "Position"; }
  std::string group_type() const override { return static_group_type(); }
  std::string own_type() const override { return static_type_name(); }

  virtual const Vector3d& position() const = 0;
  virtual void set_position(const Vector3d& position) = 0;
};

class ICmpSimulation : public ICmpPosition {
public:
  static std::string static_type_name() { return "Simulation"; }
  std::string own_type() const override { return static_type_name(); }

  virtual const std::string& bounds_group() const = 0;
  virtual const std::string& posture() const = 0;
  virtual void set_posture(const std::string& posture) = 0;
  virtual void set_velocity(const Vector3d& velocity) = 0;
  virtual const Vector3d& velocity() const = 0;
};

} // namespace korv
