// The description of an object before it exists: for each component group, the component's type
// and the properties its loader reads.
#pragma once

#include "engine/util/exception.h"
#include "engine/util/properties.h"
#include "world/objects/object_component.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korv {

class ObjectSpecification {
public:
  // Group name to (component type, properties).
  using ComponentMap = std::map<std::string, std::pair<std::string, Properties>>;

  // Files the component under its type's group; throws "Existing component with same group: " +
  // type when the group holds one already, and the registry's message for an unknown type.
  void add_component(const std::string& type, const Properties& properties);

  // One component per entry, in ascending group order; the first loader failure propagates.
  std::vector<std::shared_ptr<IObjectComponent>> instantiate() const;

  // Sets a property of the component in the group (replacing the value in this spec
  // only: copies of a property map share their values until a name is set anew). Throws "The
  // object spec doesn't contain a component in group: " + group.
  template <typename T> void set_component_property(const std::string& group, const std::string& name, const T& value) {
    const auto it = m_components.find(group);
    if (it == m_components.end()) {
      throw Exception("The object specification doesn't contain a component in group: " + group);
    }
    it->second.second.set(name, value);
  }

  const ComponentMap& components() const { return m_components; }

private:
  ComponentMap m_components;
};

} // namespace korv
