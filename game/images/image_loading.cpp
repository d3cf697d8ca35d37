/*
 * Dispatches image loading on the text after the path's last dot to the BMP or PNG reader,
 * throwing for any other extension.
 */
#include "game/images/image_loading.h"

#include "engine/util/exception.h"
#include "game/images/bmp_reader.h"
#include "game/images/png_loading.h"

namespace korv {

std::string image_file_extension(const std::string& path) {
  // The comparison is case-sensitive: "wall.PNG" yields "PNG", which matches neither loader and
  // throws "Unknown image file extension: PNG".
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) throw Exception("Could not deduce image file type from non-existent file extension");
  return path.substr(dot + 1);
}

Image24Ptr load_image24(const std::string& path) {
  const std::string extension = image_file_extension(path);
  if (extension == "bmp") return load_bmp24(path);
  if (extension == "png") return load_png24(path);
  throw Exception("Unknown image file extension: " + extension);
}

Image32Ptr load_image32(const std::string& path) {
  const std::string extension = image_file_extension(path);
  // A "bmp" path asked for as 32-bit throws here, before the file is opened.
  if (extension == "bmp") throw Exception("Loading of 32-bit bitmaps is currently not supported");
  if (extension == "png") return load_png32(path);
  throw Exception("Unknown image file extension: " + extension);
}

} // namespace korv
