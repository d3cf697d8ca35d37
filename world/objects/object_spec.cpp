/*
 * Describes an object as one (type, properties) entry per component group and turns it into fresh
 * components through the loader registry.
 */
#include "world/objects/object_spec.h"

#include "world/objects/component_loader_registry.h"

namespace korv {

void ObjectSpecification::add_component(const std::string& type, const Properties& properties) {
  const std::string group = ComponentLoaderRegistry::component_group(type);
  // The key is the group, not the type, so two different types of the same group collide here.
  if (m_components.count(group) != 0) throw Exception("Existing component with same group: " + type);
  m_components.emplace(group, std::make_pair(type, properties));
}

std::vector<std::shared_ptr<IObjectComponent>> ObjectSpecification::instantiate() const {
  std::vector<std::shared_ptr<IObjectComponent>> components;
  components.reserve(m_components.size());
  for (const auto& [group, entry] : m_components) {
    components.push_back(ComponentLoaderRegistry::create_component(entry.first, entry.second));
  }
  return components;
}

} // namespace korv
