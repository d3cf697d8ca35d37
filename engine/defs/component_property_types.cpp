/*
 * Fills and queries the table of property type names per component. The loader walks the
 * components element and records every declared property, and property_type answers later lookups,
 * throwing for an unknown component or property.
 */
#include "engine/defs/component_property_types.h"

#include "engine/util/exception.h"

namespace korv {

void ComponentPropertyTypes::add_property_type(const std::string& component, const std::string& property,
                                               const std::string& type) {
  // operator[] creates the component's map when it is missing; emplace leaves any existing entry
  // for the property untouched.
  m_types[component].emplace(property, type);
}

const std::string& ComponentPropertyTypes::property_type(const std::string& component,
                                                         const std::string& property) const {
  const auto componentIt = m_types.find(component);
  if (componentIt == m_types.end()) throw Exception("Unknown component: " + component);
  const auto propertyIt = componentIt->second.find(property);
  if (propertyIt == componentIt->second.end()) {
    throw Exception("Unknown property (in component " + component + "): " + property);
  }
  return propertyIt->second;
}

void load_component_property_types(const XMLElement& componentsElement, ComponentPropertyTypes& types) {
  for (const auto& component : componentsElement.find_children("component")) {
    const std::string& componentName = component->attribute("name");
    // Registered before its properties, so a component with no property children is still known to
    // property_type.
    types.add_component(componentName);
    for (const auto& property : component->find_children("property")) {
      const std::string& propertyName = property->attribute("name");
      const std::string& type = property->attribute("type");
      types.add_property_type(componentName, propertyName, type);
    }
  }
}

} // namespace korv
