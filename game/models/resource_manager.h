// Resource managers: resources registered by name, loaded once per level, and shared by every
// object that names them.
#pragma once

#include "engine/util/exception.h"

#include <map>
#include <memory>
#include <string>

namespace korv {

template <typename Resource> class ResourceManager {
public:
  using ResourcePtr = std::shared_ptr<Resource>;

  virtual ~ResourceManager() = default;

  // Builds the resource from its file.
  virtual ResourcePtr load_resource(const std::string& name) = 0;
  // The word that names the kind of resource in messages.
  virtual std::string resource_type() const = 0;

  // Adds the name, not yet loaded; a name already present keeps what it holds.
  void register_resource(const std::string& name) { m_resources.emplace(name, nullptr); }

  // The loaded resource. A name that was never registered, or was registered but not loaded,
  // throws "This " + type + " manager does not contain a resource named " + name.
  ResourcePtr get(const std::string& name) const {
    const auto it = m_resources.find(name);
    if (it == m_resources.end() || !it->second) {
      throw Exception("This " + resource_type() + " manager does not contain a resource named " + name);
    }
    return it->second;
  }

  const std::map<std::string, ResourcePtr>& resources() const { return m_resources; }

  // Loads every registered name not loaded yet, in ascending name order. A failure stops the walk
  // and passes on; what was loaded before it stays.
  friend void load_all_resources(ResourceManager& manager) {
    for (auto& [name, resource] : manager.m_resources) {
      if (!resource) resource = manager.load_resource(name);
    }
  }

private:
  std::map<std::string, ResourcePtr> m_resources;
};

} // namespace korv
