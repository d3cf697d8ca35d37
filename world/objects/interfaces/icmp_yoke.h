// The interface of a yoke component: what drives an object, producing its commands each frame.
#pragma once

#include "world/objects/interfaces/level_geometry.h"
#include "world/objects/object_component.h"

#include <memory>
#include <string>
#include <vector>

namespace korv {

class InputState;
class ObjectCommand;

class ICmpYoke : public ObjectComponent {
public:
  static std::string static_group_type() { return "Yoke"; }
  static std::string static_type_name() { return "Yoke"; }
  std::string group_type() const override { return static_group_type(); }

  virtual std::vector<std::shared_ptr<ObjectCommand>>
  generate_commands(const InputState& input, const OnionPolygons& onionPolygons, const std::shared_ptr<OnionTree>& tree,
                    const std::shared_ptr<NavManager>& navManager) = 0;
};

} // namespace korv
