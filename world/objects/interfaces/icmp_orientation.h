// The interface of the direction an object looks in, an upright look frame.
#pragma once

#include "engine/math/nuv_axes.h"
#include "world/objects/object_component.h"

#include <memory>
#include <string>

namespace korv {

class ICmpOrientation : public ObjectComponent {
public:
  static std::string static_group_type() { return "Orientation"; }
  static std::string static_type_name() { return "Orientation"; }
  std::string group_type() const override { return static_group_type(); }
  std::string own_type() const override { return static_type_name(); }

  virtual std::shared_ptr<const VerticallyConstrainedNUVAxes> nuv_axes() const = 0;
  virtual std::shared_ptr<VerticallyConstrainedNUVAxes> nuv_axes() = 0;
};

} // namespace korv
