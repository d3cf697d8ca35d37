// Three-component vectors (Vector3d is the one in use) with their arithmetic and text forms.
#pragma once

#include "engine/util/exception.h"
#include "engine/util/number_conversion.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korv {

template <typename T> struct Vector3 {
  T x{}, y{}, z{};

  Vector3() = default;
  Vector3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

  // From exactly three component strings, each a whole number.
  explicit Vector3(std::span<const std::string_view> components) {
    if (components.size() != 3) throw Exception("Incorrect number of vector components");
    T* const targets[3] = {&x, &y, &z};
    for (int i = 0; i < 3; ++i) {
      const auto value = parse_whole_number<T>(components[i]);
      if (!value) throw Exception("One of the vector components is not a number");
      *targets[i] = *value;
    }
  }

  T length() const { return std::sqrt(x * x + y * y + z * z); }

  // Divides the vector in place by its length; refused below a length of 1e-10.
  Vector3& normalize() {
    const T len = length();
    if (len < 1e-10) throw Exception("Unable to normalize vector: too close to zero");
    const T inverse = 1 / len;
    x *= inverse;
    y *= inverse;
    z *= inverse;
    return *this;
  }

  Vector3& operator+=(const Vector3& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  Vector3& operator-=(const Vector3& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  Vector3& operator*=(T factor) {
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
  }

  Vector3 operator-() const { return Vector3(-x, -y, -z); }
};

using Vector3d = Vector3<double>;

template <typename T> Vector3<T> operator+(Vector3<T> a, const Vector3<T>& b) { return a += b; }
template <typename T> Vector3<T> operator-(Vector3<T> a, const Vector3<T>& b) { return a -= b; }
template <typename T> Vector3<T> operator*(Vector3<T> v, T factor) { return v *= factor; }
template <typename T> Vector3<T> operator*(T factor, Vector3<T> v) { return v *= factor; }

// The dot product.
template <typename T> T operator*(const Vector3<T>& a, const Vector3<T>& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
template <typename T> T dot(const Vector3<T>& a, const Vector3<T>& b) { return a * b; }

template <typename T> Vector3<T> cross(const Vector3<T>& a, const Vector3<T>& b) {
  return Vector3<T>(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

template <typename T> T distance(const Vector3<T>& a, const Vector3<T>& b) { return (b - a).length(); }

// The projection of v onto w (w must not be zero).
template <typename T> Vector3<T> project_onto(const Vector3<T>& v, const Vector3<T>& w) {
  return w * ((v * w) / (w * w));
}

// The part of v perpendicular to n (n need not be unit).
template <typename T> Vector3<T> project_onto_plane(const Vector3<T>& v, const Vector3<T>& n) {
  return v - project_onto(v, n);
}

// "( x y z )" in the stream's current number format.
template <typename T> std::ostream& operator<<(std::ostream& os, const Vector3<T>& v) {
  return os << "( " << v.x << ' ' << v.y << ' ' << v.z << " )";
}

// Reads a word, x, y, z and a word (the words are not compared, so "[ 1 2 3 ]" reads too); a
// failed number leaves the stream failed. The stream's format flags are restored.
template <typename T> std::istream& operator>>(std::istream& is, Vector3<T>& v) {
  const std::ios_base::fmtflags flags = is.flags();
  is >> std::skipws;
  std::string word;
  is >> word >> v.x >> v.y >> v.z >> word;
  is.flags(flags);
  return is;
}

} // namespace korv
