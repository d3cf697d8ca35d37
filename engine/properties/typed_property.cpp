/*
 * Each read_value_as specialisation canonicalises the value text and then takes it apart with the
 * canonical readers. Scalars read the first word or item. Lists remove the outer list item and
 * read its parts until the payload is empty. Maps read each pair item as a key item followed by
 * its value. set_typed_property looks the declared type name up in a static table of setters, each
 * of which reads the text as its type and stores it through Properties::set.
 */
#include "engine/properties/typed_property.h"

#include "engine/properties/canonical_readers.h"
#include "engine/properties/canonical_value.h"

#include <functional>

namespace korv {

// A number canonicalises to the same word, e.g. "-2.5" to "-2.5". After a parse error the
// canonical text is empty, so the reader finds no number and throws ValueConversionException.
template <> double read_value_as<double>(const std::string& valueText) {
  std::string c = canonicalise_value(valueText);
  return read_double_word(c);
}

template <> int read_value_as<int>(const std::string& valueText) {
  std::string c = canonicalise_value(valueText);
  return read_int_word(c);
}

template <> ObjectID read_value_as<ObjectID>(const std::string& valueText) {
  std::string c = canonicalise_value(valueText);
  return ObjectID(read_int_word(c));
}

template <> PhysicsMaterial read_value_as<PhysicsMaterial>(const std::string& valueText) {
  std::string c = canonicalise_value(valueText);
  return read_physics_material(c);
}

// A string canonicalises to its length prefix and bytes, e.g. "\"ab\"" to "<2> ab", so
// extract_item yields "ab" without the quotes.
template <> std::string read_value_as<std::string>(const std::string& valueText) {
  std::string c = canonicalise_value(valueText);
  return extract_item(c);
}

// A vector "( 1 2 3 )" has no commas and canonicalises to "<5> 1 2 3", the single item
// read_vector3d expects.
template <> Vector3d read_value_as<Vector3d>(const std::string& valueText) {
  std::string c = canonicalise_value(valueText);
  return read_vector3d(c);
}

// The whole list is one item whose payload holds the elements joined by blanks: "[1,2]" becomes
// "<3> 1 2" and the loop reads 1, then 2. An empty list "[]" becomes "<0> " and gives no elements.
template <> std::vector<int> read_value_as<std::vector<int>>(const std::string& valueText) {
  std::string c = canonicalise_value(valueText);
  std::string list = extract_item(c);
  std::vector<int> values;
  while (!list.empty())
    values.push_back(read_int_word(list));
  return values;
}

// Each element keeps its own length prefix inside the payload: "[\"a\",\"b c\"]" gives the payload
// "<1> a <3> b c", so blanks inside strings do not split them.
template <> std::vector<std::string> read_value_as<std::vector<std::string>>(const std::string& valueText) {
  std::string c = canonicalise_value(valueText);
  std::string list = extract_item(c);
  std::vector<std::string> values;
  while (!list.empty())
    values.push_back(extract_item(list));
  return values;
}

// The IDs go into a set, so a repeated ID is kept once.
template <> std::set<ObjectID> read_value_as<std::set<ObjectID>>(const std::string& valueText) {
  std::string c = canonicalise_value(valueText);
  std::string list = extract_item(c);
  std::set<ObjectID> values;
  while (!list.empty())
    values.insert(ObjectID(read_int_word(list)));
  return values;
}

// A map entry ("a",1) canonicalises to the item "<7> <1> a 1", holding a key item and then the
// number word.
template <> std::map<std::string, int> read_value_as<std::map<std::string, int>>(const std::string& valueText) {
  std::string c = canonicalise_value(valueText);
  std::string list = extract_item(c);
  std::map<std::string, int> values;
  while (!list.empty()) {
    std::string pair = extract_item(list);
    std::string key = extract_item(pair);
    const int value = read_int_word(pair);
    values.emplace(std::move(key), value); // the first entry of a key wins
  }
  return values;
}

// Each outer entry holds a key item and an inner map item, whose entries pair a key item with a
// vector item, e.g. <("a", <("b", ( 1 2 3 ))>)>.
template <>
std::map<std::string, std::map<std::string, Vector3d>>
read_value_as<std::map<std::string, std::map<std::string, Vector3d>>>(const std::string& valueText) {
  std::string c = canonicalise_value(valueText);
  std::string list = extract_item(c);
  std::map<std::string, std::map<std::string, Vector3d>> values;
  while (!list.empty()) {
    std::string pair = extract_item(list);
    std::string key = extract_item(pair);
    std::string innerList = extract_item(pair);
    std::map<std::string, Vector3d> inner;
    while (!innerList.empty()) {
      std::string entry = extract_item(innerList);
      std::string innerKey = extract_item(entry);
      const Vector3d vector = read_vector3d(entry);
      inner.emplace(std::move(innerKey), vector); // the first entry of a key wins
    }
    values.emplace(std::move(key), std::move(inner));
  }
  return values;
}

namespace {

using Setter = std::function<void(Properties&, const std::string&, const std::string&)>;

// The value is read before set is called, so a conversion failure leaves the property map
// unchanged.
template <typename T> Setter setter_for() {
  return [](Properties& properties, const std::string& name, const std::string& valueText) {
    properties.set(name, read_value_as<T>(valueText));
  };
}

// The table is built once, on the first call. Its keys must match the declared type text exactly,
// blanks included, as in "string -> int".
const std::map<std::string, Setter>& setters() {
  static const std::map<std::string, Setter> table = {
      {"double", setter_for<double>()},
      {"int", setter_for<int>()},
      {"ObjectID", setter_for<ObjectID>()},
      {"PhysicsMaterial", setter_for<PhysicsMaterial>()},
      {"string", setter_for<std::string>()},
      {"Vector3d", setter_for<Vector3d>()},
      {"[int]", setter_for<std::vector<int>>()},
      {"[string]", setter_for<std::vector<std::string>>()},
      {"{ObjectID}", setter_for<std::set<ObjectID>>()},
      {"string -> int", setter_for<std::map<std::string, int>>()},
      {"string -> (string -> Vector3d)", setter_for<std::map<std::string, std::map<std::string, Vector3d>>>()},
  };
  return table;
}

} // namespace

void set_typed_property(Properties& properties, const std::string& name, const std::string& typeName,
                        const std::string& valueText) {
  const auto it = setters().find(typeName);
  if (it == setters().end()) throw Exception("The type " + typeName + " is not currently supported");
  // Only ValueConversionException is rewritten. Parse errors are printed, not thrown, so bad
  // syntax usually reaches this point as a failure to read the empty or partial canonical text.
  try {
    it->second(properties, name, valueText);
  } catch (const ValueConversionException&) {
    throw Exception("The value " + valueText + " for " + name + " was not of the right type");
  }
}

} // namespace korv
