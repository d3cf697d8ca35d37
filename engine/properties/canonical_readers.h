// Readers that take values apart from the front of a canonical value text: each removes what it
// reads. An item is a run of non-blank bytes (a number) or "<n> " followed by n bytes.
#pragma once

#include "engine/math/vector3.h"
#include "engine/physics_material.h"
#include "engine/util/exception.h"

#include <string>

namespace korv {

// A word or length prefix that is not a number of the wanted kind; the typed property setter
// reports it as a value not of the right type.
class ValueConversionException : public Exception {
public:
  explicit ValueConversionException(const std::string& text) : Exception("Not a number: " + text) {}
};

// The payload of the first length-prefixed item. The bytes between the first and the blank are
// the length; the bracket bytes themselves are not checked. Throws ValueConversionException when
// there is no blank or the length is not a whole non-negative int.
std::string extract_item(std::string& text);

// The text up to its first blank (all of it when there is none); the blank goes too.
std::string extract_word(std::string& text);

// The first word as a whole number; throws ValueConversionException otherwise.
double read_double_word(std::string& text);
int read_int_word(std::string& text);

// A string item naming a material: "bullet", "character", "item" or "world"; another name throws
// "Unexpected physics material: " + the name.
PhysicsMaterial read_physics_material(std::string& text);

// An item of three numbers: x, y and z.
Vector3d read_vector3d(std::string& text);

} // namespace korv
