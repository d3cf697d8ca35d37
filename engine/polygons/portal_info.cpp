#include "engine/polygons/portal_info.h"

namespace korv {

namespace {

// Skips count characters; the stream fails when they are not there.
std::istream& skip_characters(std::istream& is, int count) {
  for (int i = 0; i < count && is; ++i)
    is.get();
  return is;
}

} // namespace

std::ostream& operator<<(std::ostream& os, const PortalInfo& info) {
  return os << "[ " << info.fromLeaf << ' ' << info.toLeaf << " ]";
}

std::istream& operator>>(std::istream& is, PortalInfo& info) {
  int fromLeaf = 0;
  int toLeaf = 0;
  skip_characters(is, 2) >> fromLeaf;
  skip_characters(is, 1) >> toLeaf;
  if (skip_characters(is, 2)) {
    info.fromLeaf = fromLeaf;
    info.toLeaf = toLeaf;
  }
  return is;
}

} // namespace korv
