// The yoke component of computer-controlled objects: names the script that drives the object.
#pragma once

#include "engine/util/properties.h"
#include "world/objects/interfaces/icmp_yoke.h"
#include "world/yokes/parvus_script_yoke.h"

#include <memory>
#include <string>

namespace korv {

// Builds its script yoke at the object's first yoked frame (so a script is built, and its init run,
// then), with the object manager's script engine, and forwards every frame to it.
class CmpParvusScriptYoke : public ICmpYoke {
public:
  explicit CmpParvusScriptYoke(std::string scriptName);

  // Reads "Script".
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);

  std::string own_type() const override { return "ParvusScriptYoke"; }
  Properties save() const override;
  // Requires ModelRender, Movement, Orientation and Simulation components.
  void check_dependencies() override;

  std::vector<std::shared_ptr<ObjectCommand>> generate_commands(const InputState& input,
                                                                const OnionPolygons& onionPolygons,
                                                                const std::shared_ptr<OnionTree>& tree,
                                                                const std::shared_ptr<NavManager>& navManager) override;

  const std::string& script_name() const { return m_scriptName; }
  // Empty until the first frame.
  const std::shared_ptr<ParvusScriptYoke>& yoke() const { return m_yoke; }

private:
  std::shared_ptr<ParvusScriptYoke> m_yoke;
  std::string m_scriptName;
};

} // namespace korv
