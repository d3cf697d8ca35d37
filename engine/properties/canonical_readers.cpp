#include "engine/properties/canonical_readers.h"

#include "engine/util/number_conversion.h"

#include <algorithm>

namespace korv {

namespace {

template <typename T> T word_as(std::string& text) {
  const std::string word = extract_word(text);
  const std::optional<T> value = parse_whole_number<T>(word);
  if (!value) throw ValueConversionException(word);
  return *value;
}

} // namespace

std::string extract_item(std::string& text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string::npos) throw ValueConversionException(text);
  // The length lies between the first byte and the byte before the blank ("<" and ">").
  const std::string length = blank >= 2 ? text.substr(1, blank - 2) : std::string();
  const std::optional<int> n = parse_whole_number<int>(length);
  // A negative length names no payload; refusing it keeps the bytes removed below in the text.
  if (!n || *n < 0) throw ValueConversionException(length);
  const std::size_t size = static_cast<std::size_t>(*n);
  std::string payload = text.substr(blank + 1, size);
  // The prefix, the blank, the payload and the blank before the next item.
  text.erase(0, std::min(text.size(), blank + size + 2));
  return payload;
}

std::string extract_word(std::string& text) {
  const std::size_t blank = text.find(' ');
  std::string word = text.substr(0, blank);
  text.erase(0, std::min(text.size(), word.size() + 1));
  return word;
}

double read_double_word(std::string& text) { return word_as<double>(text); }

int read_int_word(std::string& text) { return word_as<int>(text); }

PhysicsMaterial read_physics_material(std::string& text) {
  const std::string name = extract_item(text);
  if (name == "bullet") return PM_BULLET;
  if (name == "character") return PM_CHARACTER;
  if (name == "item") return PM_ITEM;
  if (name == "world") return PM_WORLD;
  throw Exception("Unexpected physics material: " + name);
}

Vector3d read_vector3d(std::string& text) {
  std::string parts = extract_item(text);
  const double x = read_double_word(parts);
  const double y = read_double_word(parts);
  const double z = read_double_word(parts);
  return Vector3d(x, y, z);
}

} // namespace korv
