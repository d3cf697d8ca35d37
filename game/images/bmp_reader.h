// The reader of uncompressed 24-bit BMP files.
#pragma once

#include "game/images/image.h"

#include <istream>
#include <string>

namespace korv {

// Opens and reads a 24-bit BMP file; a file that cannot be opened is a FileNotFoundException.
Image24Ptr load_bmp24(const std::string& path);

// Reads a 24-bit BMP from a seekable stream positioned at its first byte. Bottom-up (positive
// height) and top-down (negative height) files both give an image whose row 0 is the top row.
Image24Ptr read_bmp24(std::istream& is);

} // namespace korv
