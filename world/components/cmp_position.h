// The bare position of an object that takes no part in physics.
#pragma once

#include "engine/math/vector3.h"
#include "engine/util/properties.h"
#include "world/objects/interfaces/icmp_position.h"

#include <memory>

namespace korv {

// A position and nothing else; group "Simulation", so an object has it or a simulation, not both.
class CmpPosition : public ICmpPosition {
public:
  explicit CmpPosition(const Vector3d& position) : m_position(position) {}

  // The loader of type "Position": reads "Position".
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);

  Properties save() const override;

  const Vector3d& position() const override { return m_position; }
  void set_position(const Vector3d& position) override { m_position = position; }

private:
  Vector3d m_position;
};

} // namespace korv
