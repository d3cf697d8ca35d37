// The auxiliary data of BSP portals: the two leaves a portal joins.
#pragma once

#include <istream>
#include <ostream>

namespace korv {

// The leaves behind and in front of one portal of the BSP tree.
struct PortalInfo {
  // The leaf behind the portal, -1 until known.
  int fromLeaf = -1;
  // The leaf in front of the portal, -1 until known.
  int toLeaf = -1;

  PortalInfo() = default;
  PortalInfo(int fromLeaf_, int toLeaf_) : fromLeaf(fromLeaf_), toLeaf(toLeaf_) {}

  bool operator==(const PortalInfo&) const = default;
};

// "[ fromLeaf toLeaf ]".
std::ostream& operator<<(std::ostream& os, const PortalInfo& info);

// Positional: skips two characters, reads fromLeaf, skips one, reads toLeaf and skips two. On a
// stream that does not skip white space the spacing must be exactly the written one. Running out
// of characters fails the stream.
std::istream& operator>>(std::istream& is, PortalInfo& info);

} // namespace korv
