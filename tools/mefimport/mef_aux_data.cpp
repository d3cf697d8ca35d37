/*
 * Reads a MEF face's texture name and its texture plane from a stream. operator>> reads the name
 * itself and leaves the plane to read_texture_plane.
 */
#include "tools/mefimport/mef_aux_data.h"

std::shared_ptr<korv::TexturePlane> read_texture_plane(std::istream& is) {
  std::string word;
  double offsetU = 0, offsetV = 0, scaleU = 0, scaleV = 0, rotation = 0;
  is >> word >> offsetU >> offsetV >> scaleU >> scaleV >> rotation >> word;
  // Any failed extraction gives a null plane. That includes a missing closing word or a
  // non-numeric scale.
  if (!is) return nullptr;
  return std::make_shared<korv::TexturePlane>(offsetU, offsetV, scaleU, scaleV, rotation);
}

std::istream& operator>>(std::istream& is, MEFAuxData& aux) {
  // The caller's flags are saved and restored at 116, so forcing skipws here never leaks out to
  // later reads.
  const std::ios_base::fmtflags flags = is.flags();
  is >> std::skipws;
  std::string name;
  if (is >> name) {
    std::shared_ptr<korv::TexturePlane> plane = read_texture_plane(is);
    // aux is assigned only when both the name and the plane were read. A failed read leaves the
    // previous values in place.
    if (is) {
      aux.textureName = name;
      aux.texturePlane = plane;
    }
  }
  is.flags(flags);
  return is;
}
