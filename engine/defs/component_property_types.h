// The declared value type of every component property, from the definitions file.
#pragma once

#include "engine/xml/xml_element.h"

#include <map>
#include <string>

namespace korv {

// Component type name to property name to property type name (kept as text: whether a type is
// known shows only when a value of it is set).
class ComponentPropertyTypes {
public:
  // Makes sure the component is known, with no properties yet if it is new.
  void add_component(const std::string& component) { m_types[component]; }

  // Adds the property's type unless the component already has that property: the first wins.
  void add_property_type(const std::string& component, const std::string& property, const std::string& type);

  // Throws "Unknown component: " + component or "Unknown property (in component " + component +
  // "): " + property.
  const std::string& property_type(const std::string& component, const std::string& property) const;

private:
  std::map<std::string, std::map<std::string, std::string>> m_types;
};

// Adds the property types declared under the "components" element to the table; every
// "component" becomes known, even one without properties.
void load_component_property_types(const XMLElement& componentsElement, ComponentPropertyTypes& types);

} // namespace korv
