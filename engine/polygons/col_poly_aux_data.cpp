/*
 * Writes and reads the bracketed "[ mapIndex walkable ]" form of collision polygon data.
 */
#include "engine/polygons/col_poly_aux_data.h"

#include <string>

namespace korv {

std::ostream& operator<<(std::ostream& os, const ColPolyAuxData& data) {
  return os << "[ " << data.mapIndex << ' ' << (data.walkable ? 1 : 0) << " ]";
}

std::istream& operator>>(std::istream& is, ColPolyAuxData& data) {
  // The flags are saved so that forcing skipws here does not outlast the call.
  const std::ios_base::fmtflags flags = is.flags();
  is >> std::skipws;
  std::string word;
  int mapIndex = 0;
  int walkable = 0;
  if (is >> word >> mapIndex >> walkable >> word) {
    // Any other value sets failbit and leaves data unchanged.
    if (walkable == 0 || walkable == 1) {
      data.mapIndex = mapIndex;
      data.walkable = walkable == 1;
    } else {
      is.setstate(std::ios_base::failbit);
    }
  }
  is.flags(flags);
  return is;
}

} // namespace korv
