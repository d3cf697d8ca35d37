// PNG images, decoded by LodePNG into 24-bit or 32-bit images.
#pragma once

#include "game/images/image.h"

#include <istream>
#include <string>
#include <vector>

namespace korv {

// Reads and decodes a PNG file; a missing, unreadable or empty file is a FileNotFoundException.
Image24Ptr load_png24(const std::string& path);
Image32Ptr load_png32(const std::string& path);

// Reads a little-endian signed 32-bit length n and then n bytes of PNG data (a lightmap record).
Image24Ptr load_png24_from_stream(std::istream& is);

// Decodes PNG data of any colour type and bit depth; the name (the file, or empty) goes into the
// error message. A side above MAX_IMAGE_SIDE is refused before the pixels are decoded.
Image24Ptr decode_png24(const std::vector<unsigned char>& bytes, const std::string& name);
Image32Ptr decode_png32(const std::vector<unsigned char>& bytes, const std::string& name);

} // namespace korv
