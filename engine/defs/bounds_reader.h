// Reads the "bounds" element of the definitions file into the bounds manager.
#pragma once

#include "engine/bounds/bounds_manager.h"
#include "engine/xml/xml_element.h"

#include <memory>

namespace korv {

// The bounds of the "bound" children in document order (their indices) with their nav flags, and
// the postures of the "group" children. A posture's bounds name is resolved only when looked up.
// Throws for a missing attribute, "No such bounds type: " + type, and for a size attribute that is
// not a number.
std::shared_ptr<BoundsManager> load_bounds(const XMLElement& boundsElement);

} // namespace korv
