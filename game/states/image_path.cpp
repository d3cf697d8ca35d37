/*
 * Joins the name onto the images directory and returns the result as a string.
 */
#include "game/states/image_path.h"

#include "engine/util/resource_directories.h"

namespace korv {

std::string image_path(const std::string& name) { return (determine_images_directory() / name).string(); }

} // namespace korv
