/*
 * Builds archetypes from the definitions XML. Each archetype element becomes an
 * ObjectSpecification of its components. Each property's text is unescaped, then converted to a
 * typed value using the type registered for that component and property, so the property types
 * must be loaded before the archetypes.
 */
#include "world/objects/archetypes.h"

#include "engine/defs/bounds_reader.h"
#include "engine/properties/typed_property.h"
#include "engine/xml/xml_lexer.h"
#include "engine/xml/xml_parser.h"

namespace korv {
namespace {

// Every occurrence of what, replaced by with, left to right.
void replace_all(std::string& text, const std::string& what, const std::string& with) {
  // The search resumes after the inserted text. For "&lt;" in "a&lt;&lt;b": a match at 1 gives
  // "a<&lt;b", a match at 2 gives "a<<b", and the next search, from 3, finds nothing.
  for (std::string::size_type at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

// The archetype's components with their properties, in document order.
ObjectSpecification load_archetype(const XMLElement& archetypeElement, const ComponentPropertyTypes& types) {
  ObjectSpecification spec;
  for (const auto& componentElement : archetypeElement.find_children("component")) {
    const std::string component = componentElement->attribute("name");
    Properties properties;
    for (const auto& propertyElement : componentElement->find_children("property")) {
      const std::string property = propertyElement->attribute("name");
      std::string value;
      if (propertyElement->has_attribute("default")) {
        value = propertyElement->attribute("default");
      } else if (propertyElement->has_attribute("fixed")) {
        value = propertyElement->attribute("fixed");
      } else {
        // A property element with neither attribute adds nothing to the component's properties.
        continue;
      }
      replace_all(value, "&lt;", "<");
      replace_all(value, "&gt;", ">");
      // The conversion's type depends on both the component name and the property name.
      set_typed_property(properties, property, types.property_type(component, property), value);
    }
    spec.add_component(component, properties);
  }
  return spec;
}

} // namespace

void load_archetypes(const XMLElement& archetypesElement, const ComponentPropertyTypes& types, Archetypes& archetypes) {
  for (const auto& archetypeElement : archetypesElement.find_children("archetype")) {
    const std::string name = archetypeElement->attribute("name");
    ObjectSpecification spec = load_archetype(*archetypeElement, types);
    // emplace leaves an existing entry untouched, so a later archetype with an existing name,
    // including one already in the caller's map, is parsed and then discarded.
    archetypes.emplace(name, std::move(spec));
  }
}

void load_definitions(const std::string& path, std::shared_ptr<BoundsManager>& boundsManager,
                      ComponentPropertyTypes& types, Archetypes& archetypes) {
  XMLParser parser(std::make_shared<XMLLexer>(path));
  const auto root = parser.parse();
  const auto objects = root->find_unique_child("definitions")->find_unique_child("objects");
  // The caller's bounds manager is replaced here, before the later steps; if those throw, it keeps
  // the new value. Types must be loaded before archetypes, which are converted with them.
  boundsManager = load_bounds(*objects->find_unique_child("bounds"));
  load_component_property_types(*objects->find_unique_child("components"), types);
  load_archetypes(*objects->find_unique_child("archetypes"), types, archetypes);
}

} // namespace korv
