// The name of a game object: one integer, -1 for no object; the player is always object 0. A type
// of its own, so that a property map holding an ObjectID is never read as a plain int.
#pragma once

#include <compare>
#include <ostream>

namespace korv {

class ObjectID {
public:
  ObjectID() = default;
  explicit ObjectID(int value) : m_value(value) {}

  int value() const { return m_value; }

  friend auto operator<=>(const ObjectID&, const ObjectID&) = default;

private:
  int m_value = -1;
};

inline std::ostream& operator<<(std::ostream& os, const ObjectID& id) { return os << id.value(); }

} // namespace korv
