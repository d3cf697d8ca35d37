// Where the menu and loading states find the pictures they show.
#pragma once

#include <string>

namespace korv {

// The path of the named picture in the images directory, in the system's own form.
std::string image_path(const std::string& name);

} // namespace korv
