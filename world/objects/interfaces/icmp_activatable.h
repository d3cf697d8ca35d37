// The interfaces of things an object can activate (pick up, consume) and items it can use.
#pragma once

#include "engine/math/vector3.h"
#include "engine/util/object_id.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/interfaces/icmp_render.h"
#include "world/objects/object_component.h"

#include <string>
#include <vector>

namespace korv {

class ICmpActivatable : public ObjectComponent {
public:
  static std::string static_group_type() { return "Activatable"; }
  static std::string static_type_name() { return "Activatable"; }
  std::string group_type() const override { return static_group_type(); }

  // Requires a ModelRender component, then a Simulation component.
  void check_dependencies() override {
    check_dependency<ICmpModelRender>();
    check_dependency<ICmpSimulation>();
  }

  virtual void activated_by(ObjectID user) = 0;
};

class ICmpUsable : public ObjectComponent {
public:
  static std::string static_group_type() { return "Usable"; }
  static std::string static_type_name() { return "Usable"; }
  std::string group_type() const override { return static_group_type(); }

  virtual const std::vector<std::string>& hotspots() const = 0;
  virtual void set_hotspot_orientation(const std::string& name, const Vector3d& orientation) = 0;
  virtual void set_hotspot_position(const std::string& name, const Vector3d& position) = 0;
  virtual std::string usable_group() const = 0;
  virtual void use() = 0;
};

// A usable that spends ammunition (shares its usable base with the usable's own base class).
class ICmpAmmoNeedingUsable : public virtual ICmpUsable {
public:
  static std::string static_type_name() { return "AmmoNeedingUsable"; }

  virtual const std::string& ammo_type() const = 0;
};

} // namespace korv
