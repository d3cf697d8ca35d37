// The auxiliary data of a portal's reversed twin.
#pragma once

#include "engine/polygons/onion_portal_info.h"
#include "engine/polygons/portal_info.h"

namespace korv {

// The leaves exchanged.
inline PortalInfo flip_portal_info(const PortalInfo& info) { return PortalInfo(info.toLeaf, info.fromLeaf); }

// The leaves and their map sets exchanged; the maps the portal is open in kept.
inline OnionPortalInfo flip_portal_info(const OnionPortalInfo& info) {
  OnionPortalInfo flipped;
  flipped.fromLeaf = info.toLeaf;
  flipped.toLeaf = info.fromLeaf;
  flipped.fromMaps = info.toMaps;
  flipped.toMaps = info.fromMaps;
  flipped.maps = info.maps;
  return flipped;
}

} // namespace korv
