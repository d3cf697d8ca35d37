// The reader of a whole definitions file: bounds, component property types and archetypes (named
// object templates from which objects are made at run time).
#pragma once

#include "engine/bounds/bounds_manager.h"
#include "engine/defs/component_property_types.h"
#include "engine/xml/xml_element.h"
#include "world/objects/object_spec.h"

#include <map>
#include <memory>
#include <string>

namespace korv {

// Archetype name to the spec of its objects.
using Archetypes = std::map<std::string, ObjectSpecification>;

// Adds an archetype for every "archetype" child, in document order; the first archetype of a name
// wins. A property takes its "default" value, else its "fixed" one, else is left out; "&lt;" and
// "&gt;" in a value stand for "<" and ">". Every property is converted by the type the property
// types give it.
void load_archetypes(const XMLElement& archetypesElement, const ComponentPropertyTypes& types, Archetypes& archetypes);

// Reads the definitions file at the path: the bounds into a new bounds manager, then the component
// property types, then the archetypes, each into the caller's object.
void load_definitions(const std::string& path, std::shared_ptr<BoundsManager>& boundsManager,
                      ComponentPropertyTypes& types, Archetypes& archetypes);

} // namespace korv
