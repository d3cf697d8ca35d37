// The direction an object looks in, as an upright look frame.
#pragma once

#include "engine/math/nuv_axes.h"
#include "engine/math/vector3.h"
#include "engine/util/properties.h"
#include "world/objects/interfaces/icmp_orientation.h"

#include <memory>

namespace korv {

// Holds the object's look frame; callers turn it through the shared pointer nuv_axes returns.
class CmpOrientation : public ICmpOrientation {
public:
  // The frame of the look vector with up = +z; throws "Unable to normalize vector: too close to
  // zero" for a zero look or one along the vertical.
  explicit CmpOrientation(const Vector3d& look);

  // The loader of type "Orientation": reads "Look".
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);

  // "Look": the frame's present n axis.
  Properties save() const override;

  std::shared_ptr<const VerticallyConstrainedNUVAxes> nuv_axes() const override { return m_axes; }
  std::shared_ptr<VerticallyConstrainedNUVAxes> nuv_axes() override { return m_axes; }

private:
  std::shared_ptr<VerticallyConstrainedNUVAxes> m_axes;
};

} // namespace korv
