// Loading an image file of either kind, chosen by the file name's extension.
#pragma once

#include "game/images/image.h"

#include <string>

namespace korv {

// Everything after the last '.' of the path (case kept); throws when there is no '.'.
std::string image_file_extension(const std::string& path);

// "bmp" or "png" files as 24-bit images.
Image24Ptr load_image24(const std::string& path);

// "png" files as 32-bit images (32-bit bitmaps are not read).
Image32Ptr load_image32(const std::string& path);

} // namespace korv
