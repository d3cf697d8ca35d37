// The process-wide registry of component types: the loader that builds each type from a property
// map and the group each type belongs to.
#pragma once

#include "engine/util/properties.h"
#include "world/objects/object_component.h"

#include <functional>
#include <memory>
#include <string>

namespace korv {

// Builds a component from its properties; a missing property fails with "Missing property: " + name.
using ComponentLoader = std::function<std::shared_ptr<IObjectComponent>(const Properties&)>;

// The registry knows the group of every component type of the world and the game from the start,
// and the loaders of the world's own components; the game registers the loaders of its render
// components before a level loads.
class ComponentLoaderRegistry {
public:
  // Throws "No loader registered for components of type " + type.
  static std::shared_ptr<IObjectComponent> create_component(const std::string& type, const Properties& properties);

  // Throws "No group specified for components of type: " + type.
  static std::string component_group(const std::string& type);

  // Registers (or replaces) the loader of a type and files the type under the group.
  static void register_loader(const std::string& type, const std::string& group, ComponentLoader loader);
};

} // namespace korv
