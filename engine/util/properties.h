// A map from names to values of any type with typed access; components are built from it and the
// game's configuration lives in one process-wide instance.
#pragma once

#include "engine/util/exception.h"

#include <any>
#include <map>
#include <memory>
#include <string>

namespace korv {

class Properties {
public:
  // Stores a copy of the value under the name, replacing whatever was there, of whatever type.
  template <typename T> void set(const std::string& name, const T& value) {
    m_values[name] = std::make_shared<T>(value);
  }

  // The stored value, or an empty pointer when the name is absent. The stored type must be
  // exactly T (no conversion).
  template <typename T> std::shared_ptr<T> get(const std::string& name) const {
    const auto it = m_values.find(name);
    if (it == m_values.end()) return {};
    const auto* value = std::any_cast<std::shared_ptr<T>>(&it->second);
    if (!value) throw Exception("The property " + name + " does not have the specified type");
    return *value;
  }

  // The stored value itself; writing through it changes the value every copy of the map shares.
  template <typename T> T& get_actual(const std::string& name) const {
    const std::shared_ptr<T> value = get<T>(name);
    if (!value) throw Exception("Missing property: " + name);
    return *value;
  }

private:
  // Each value is a shared pointer to a heap copy, so copies of the map share values until one of
  // them sets a name anew.
  std::map<std::string, std::any> m_values;
};

// The process-wide configuration options (width, height, fullScreen, levelName, profile).
Properties& configuration_options();

} // namespace korv
