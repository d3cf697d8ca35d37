/*
 * Loads the position from its "Position" property and saves the current position under the same
 * key.
 */
#include "world/components/cmp_position.h"

namespace korv {

std::shared_ptr<IObjectComponent> CmpPosition::load(const Properties& properties) {
  return std::make_shared<CmpPosition>(properties.get_actual<Vector3d>("Position"));
}

Properties CmpPosition::save() const {
  Properties properties;
  properties.set("Position", m_position);
  return properties;
}

} // namespace korv
