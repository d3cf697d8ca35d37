// Locations of the resources/ folders beside the running executable, and the one safe way to join
// a name read from a data file to such a folder.
#pragma once

#include <filesystem>
#include <string>

namespace korv {

// The folder that holds the executable at the given path (its parent; a root keeps its separator,
// a bare file name gives an empty path).
std::filesystem::path base_directory_of(const std::filesystem::path& executablePath);

// The full path of the running executable, unchanged (empty if the system cannot say).
std::filesystem::path running_executable_path();

// The folder that holds the running executable.
std::filesystem::path determine_base_directory();

// base / "resources/<name>/": each ends with a separator.
std::filesystem::path determine_audio_directory();
std::filesystem::path determine_images_directory();
std::filesystem::path determine_levels_directory();
std::filesystem::path determine_models_directory();
std::filesystem::path determine_profiles_directory();
std::filesystem::path determine_scripts_directory();
std::filesystem::path determine_settings_directory();
std::filesystem::path determine_sprites_directory();
std::filesystem::path determine_textures_directory();

// Joins a name that comes from data (a level, script, model, sprite, texture or definitions file
// name, possibly with subfolders) to a directory. Refuses an empty or absolute name and any name
// with a ".." component, so data cannot reach outside the directory.
std::filesystem::path join_resource_name(const std::filesystem::path& directory, const std::string& name);

} // namespace korv
