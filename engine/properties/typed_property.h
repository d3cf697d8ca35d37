// Property value text read as the value type a property declares, and stored in a property map.
#pragma once

#include "engine/math/vector3.h"
#include "engine/physics_material.h"
#include "engine/util/object_id.h"
#include "engine/util/properties.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace korv {

// The typed value of a property value text: the text is canonicalised (printing any parse error),
// then read by the rule of the type. A word or item that does not convert throws
// ValueConversionException.
template <typename T> T read_value_as(const std::string& valueText);

template <> double read_value_as<double>(const std::string& valueText);
template <> int read_value_as<int>(const std::string& valueText);
template <> ObjectID read_value_as<ObjectID>(const std::string& valueText);
template <> PhysicsMaterial read_value_as<PhysicsMaterial>(const std::string& valueText);
template <> std::string read_value_as<std::string>(const std::string& valueText);
template <> Vector3d read_value_as<Vector3d>(const std::string& valueText);
template <> std::vector<int> read_value_as<std::vector<int>>(const std::string& valueText);
template <> std::vector<std::string> read_value_as<std::vector<std::string>>(const std::string& valueText);
template <> std::set<ObjectID> read_value_as<std::set<ObjectID>>(const std::string& valueText);
template <> std::map<std::string, int> read_value_as<std::map<std::string, int>>(const std::string& valueText);
template <>
std::map<std::string, std::map<std::string, Vector3d>>
read_value_as<std::map<std::string, std::map<std::string, Vector3d>>>(const std::string& valueText);

// Reads the value text as the named type ("double", "int", "ObjectID", "PhysicsMaterial", "string",
// "Vector3d", "[int]", "[string]", "{ObjectID}", "string -> int" or
// "string -> (string -> Vector3d)") and stores it under the name, replacing any value there.
// Throws "The type " + type + " is not currently supported" for another type name, and
// "The value " + text + " for " + name + " was not of the right type" when the text does not
// read as that type; nothing is stored then.
void set_typed_property(Properties& properties, const std::string& name, const std::string& typeName,
                        const std::string& valueText);

} // namespace korv
