/*
 * Finds the running executable through the Linux /proc/self/exe link and takes its folder as the
 * base. Each resources subfolder is derived from that base again on every call, with nothing
 * cached. join_resource_name stands apart: it checks a name taken from data before appending it to
 * any directory, and throws an Exception for the names it refuses.
 */
#include "engine/util/resource_directories.h"

#include "engine/util/exception.h"

#include <unistd.h>

#include <vector>

namespace korv {

std::filesystem::path base_directory_of(const std::filesystem::path& executablePath) {
  return executablePath.parent_path();
}

std::filesystem::path running_executable_path() {
  // readlink does not say how long the link is: grow the buffer until the whole path fits.
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // On failure the path is empty, so the base is empty too and every resource folder becomes
    // relative to the working directory.
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < buffer.size())
      return std::string(buffer.data(), static_cast<std::size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

std::filesystem::path determine_base_directory() { return base_directory_of(running_executable_path()); }

namespace {

std::filesystem::path resources_subdirectory(const char* relative) { return determine_base_directory() / relative; }

} // namespace

std::filesystem::path determine_audio_directory() { return resources_subdirectory("resources/audio/"); }
std::filesystem::path determine_images_directory() { return resources_subdirectory("resources/images/"); }
std::filesystem::path determine_levels_directory() { return resources_subdirectory("resources/levels/"); }
std::filesystem::path determine_models_directory() { return resources_subdirectory("resources/models/"); }
std::filesystem::path determine_profiles_directory() { return resources_subdirectory("resources/profiles/"); }
std::filesystem::path determine_scripts_directory() { return resources_subdirectory("resources/scripts/"); }
std::filesystem::path determine_settings_directory() { return resources_subdirectory("resources/settings/"); }
std::filesystem::path determine_sprites_directory() { return resources_subdirectory("resources/sprites/"); }
std::filesystem::path determine_textures_directory() { return resources_subdirectory("resources/textures/"); }

std::filesystem::path join_resource_name(const std::filesystem::path& directory, const std::string& name) {
  const std::filesystem::path relative(name);
  if (name.empty()) throw Exception("Empty resource name in " + directory.string());
  if (relative.has_root_path()) throw Exception("Resource name must be relative to its directory: " + name);
  // Every component is checked, so a ".." in the middle, as in "a/../../b", is refused even where
  // the path would land back inside.
  for (const auto& component : relative) {
    if (component == "..") throw Exception("Resource name must not leave its directory: " + name);
  }
  return directory / relative;
}

} // namespace korv
