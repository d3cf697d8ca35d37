// Names the animation a biped plays now, from its health, whether it stands on the nav mesh, the
// gait of its last movement command, its posture and the animation extension of its active item.
#pragma once

#include "engine/util/properties.h"
#include "world/objects/interfaces/icmp_projectile.h"

#include <memory>
#include <string>

namespace korv {

class CmpBipedAnimChooser : public ICmpBipedAnimChooser {
public:
  // No properties.
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);

  Properties save() const override { return {}; }
  // Requires a Health, then a Movement, then a Simulation component.
  void check_dependencies() override;

  // "dead"; or a base name ("dieair", "die", "air", "idle", "run", "walk"), then "crouch" when
  // crouching, then "_" and the active item's extension when it has one. Every answer but "dead"
  // clears both gait flags.
  std::string choose_animation(const OnionPolygons& onionPolygons, const std::shared_ptr<OnionTree>& tree,
                               const std::shared_ptr<NavManager>& navManager) override;
  void set_run_flag() override { m_runFlag = true; }
  void set_walk_flag() override { m_walkFlag = true; }

private:
  bool m_runFlag = false;
  bool m_walkFlag = false;
};

} // namespace korv
