// What drives an object: each frame a yoke looks at the input or at its own plan and produces the
// object commands that the level executes afterwards.
#pragma once

#include "world/input/input_state.h"
#include "world/objects/interfaces/level_geometry.h"
#include "world/yokes/object_command.h"

#include <memory>
#include <vector>

namespace korv {

// The base of every yoke, held by a shared pointer made from its own class.
class IYoke {
public:
  virtual ~IYoke() = default;

  // 0 while the yoke still has work to do; other values are given by the yoke.
  int state() const { return m_state; }

  // The commands of one frame, in the order they are to be executed.
  virtual std::vector<std::shared_ptr<ObjectCommand>>
  generate_commands(const InputState& input, const OnionPolygons& onionPolygons, const std::shared_ptr<OnionTree>& tree,
                    const std::shared_ptr<NavManager>& navManager) = 0;

protected:
  void set_state(int state) { m_state = state; }

private:
  int m_state = 0;
};

} // namespace korv
