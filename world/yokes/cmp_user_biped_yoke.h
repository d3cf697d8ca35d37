// The component through which the player's biped is driven by its input: it makes the player's
// yoke at the object's first yoked frame and hands it every frame's input.
#pragma once

#include "engine/util/properties.h"
#include "world/objects/interfaces/icmp_yoke.h"

#include <memory>
#include <string>
#include <vector>

namespace korv {

class UserBipedYoke;

class CmpUserBipedYoke : public ICmpYoke {
public:
  // The loader of type "UserBipedYoke": no properties.
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);

  std::string own_type() const override { return "UserBipedYoke"; }
  Properties save() const override { return {}; }
  // Requires a Movement, an Orientation and a Simulation component, in that order.
  void check_dependencies() override;

  // Creates the yoke on the first call (which reads the binding file), then forwards to it.
  std::vector<std::shared_ptr<ObjectCommand>> generate_commands(const InputState& input,
                                                                const OnionPolygons& onionPolygons,
                                                                const std::shared_ptr<OnionTree>& tree,
                                                                const std::shared_ptr<NavManager>& navManager) override;

  // Null until the first call.
  const std::shared_ptr<UserBipedYoke>& yoke() const { return m_yoke; }

private:
  std::shared_ptr<UserBipedYoke> m_yoke;
};

} // namespace korv
