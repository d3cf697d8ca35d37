// The interfaces of projectiles and of the choice of a biped's animation.
#pragma once

#include "engine/util/object_id.h"
#include "world/objects/interfaces/level_geometry.h"
#include "world/objects/object_component.h"

#include <memory>
#include <string>

namespace korv {

class ICmpProjectile : public ObjectComponent {
public:
  static std::string static_group_type() { return "Projectile"; }
  static std::string static_type_name() { return "Projectile"; }
  std::string group_type() const override { return static_group_type(); }

  virtual int damage_amount() const = 0;
  // The object that fired the projectile, -1 for none.
  virtual const ObjectID& firer() const = 0;
};

class ICmpAnimChooser : public ObjectComponent {
public:
  static std::string static_group_type() { return "AnimChooser"; }
  static std::string static_type_name() { return "AnimChooser"; }
  std::string group_type() const override { return static_group_type(); }

  // The name of the animation to play now.
  virtual std::string choose_animation(const OnionPolygons& onionPolygons, const std::shared_ptr<OnionTree>& tree,
                                       const std::shared_ptr<NavManager>& navManager) = 0;
};

class ICmpBipedAnimChooser : public ICmpAnimChooser {
public:
  static std::string static_type_name() { return "BipedAnimChooser"; }
  std::string own_type() const override { return static_type_name(); }

  virtual void set_run_flag() = 0;
  virtual void set_walk_flag() = 0;
};

} // namespace korv
