/*
 * Loads each model by name for the resource manager, from a folder fixed when the manager is
 * built.
 */
#include "game/models/model_manager.h"

#include "engine/util/resource_directories.h"
#include "game/models/model_files.h"

namespace korv {

ModelManager::ModelManager() : m_directory(determine_models_directory()) {}

ModelPtr ModelManager::load_resource(const std::string& name) { return load_model(m_directory, name); }

} // namespace korv
