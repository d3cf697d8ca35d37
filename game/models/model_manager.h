// The models of a level, read from the models folder by name.
#pragma once

#include "game/models/mesh.h"
#include "game/models/resource_manager.h"

#include <filesystem>

namespace korv {

class ModelManager : public ResourceManager<Model> {
public:
  // Reads models from the game's models folder.
  ModelManager();
  // Reads models from the given folder.
  explicit ModelManager(const std::filesystem::path& directory) : m_directory(directory) {}

  ModelPtr load_resource(const std::string& name) override;
  std::string resource_type() const override { return "model"; }

private:
  std::filesystem::path m_directory;
};
using ModelManagerPtr = std::shared_ptr<ModelManager>;

} // namespace korv
