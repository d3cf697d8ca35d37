// Checks of a component loader's properties: the order it reads them in, the message for each one
// missing and for each one of another type.
#pragma once

#include "engine/util/properties.h"
#include "world/objects/component_loader_registry.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace korv::test {

// A property name and what stores a valid value under it.
using PropertySetter = std::pair<std::string, std::function<void(Properties&)>>;

template <typename T> PropertySetter property(const std::string& name, const T& value) {
  return {name, [name, value](Properties& p) { p.set(name, value); }};
}

// The properties, in the order the type's loader must read them: with only the first k given, the
// loader reports the k-th missing; with each one alone missing, or of another type, it reports that
// one; with all of them it builds a component of the type.
inline void expect_loader_properties(const std::string& type, const std::vector<PropertySetter>& properties) {
  const auto load = [&type](const Properties& p) { return ComponentLoaderRegistry::create_component(type, p); };
  for (std::size_t missing = 0; missing < properties.size(); ++missing) {
    const std::string& name = properties[missing].first;
    Properties prefix;
    for (std::size_t i = 0; i < missing; ++i)
      properties[i].second(prefix);
    EXPECT_EQ(message_of([&] { load(prefix); }), "Missing property: " + name) << type << " read order";

    Properties allBut;
    Properties wrongType;
    for (std::size_t i = 0; i < properties.size(); ++i) {
      if (i != missing) properties[i].second(allBut);
      properties[i].second(wrongType);
    }
    wrongType.set(name, std::vector<char>{'x'});
    EXPECT_EQ(message_of([&] { load(allBut); }), "Missing property: " + name) << type;
    EXPECT_EQ(message_of([&] { load(wrongType); }), "The property " + name + " does not have the specified type")
        << type;
  }
  Properties all;
  for (const auto& [name, set] : properties)
    set(all);
  const auto component = load(all);
  ASSERT_TRUE(component) << type;
  EXPECT_EQ(component->own_type(), type);
  EXPECT_EQ(component->group_type(), ComponentLoaderRegistry::component_group(type));
}

} // namespace korv::test
