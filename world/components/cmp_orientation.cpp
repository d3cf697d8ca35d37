/*
 * Loads and saves the orientation by its look vector; save writes the frame's present n axis, so
 * turns made through nuv_axes are kept.
 */
#include "world/components/cmp_orientation.h"

namespace korv {

CmpOrientation::CmpOrientation(const Vector3d& look) : m_axes(std::make_shared<VerticallyConstrainedNUVAxes>(look)) {}

std::shared_ptr<IObjectComponent> CmpOrientation::load(const Properties& properties) {
  return std::make_shared<CmpOrientation>(properties.get_actual<Vector3d>("Look"));
}

Properties CmpOrientation::save() const {
  Properties properties;
  properties.set("Look", m_axes->n());
  return properties;
}

} // namespace korv
