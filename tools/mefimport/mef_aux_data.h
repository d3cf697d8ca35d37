// The auxiliary data of a face of an editor ("MEF") map: its texture name and texture plane.
#pragma once

#include "tools/mefimport/texture_plane.h"

#include <istream>
#include <memory>
#include <string>

// What a MEF polygon line carries after its vertices. Copies share the texture plane.
struct MEFAuxData {
  std::string textureName;
  std::shared_ptr<korv::TexturePlane> texturePlane;
};

// Reads the texture plane's text: an opening word, offset u, offset v, scale u, scale v, the
// rotation in degrees, and a closing word. The two words are not compared with anything.
std::shared_ptr<korv::TexturePlane> read_texture_plane(std::istream& is);

// Reads the texture name (one word) and the texture plane, skipping white space whatever the
// stream's setting (which is restored); a failure leaves the stream failed.
std::istream& operator>>(std::istream& is, MEFAuxData& aux);
