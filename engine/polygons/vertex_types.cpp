/*
 * Builds textured vertices from their component words and writes textured vertices in the "( x y z
 * u v )" form. Each constructor passes convert_components an array of member pointers in the
 * text's order, so both vertex types share one conversion loop.
 */
#include "engine/polygons/vertex_types.h"

#include "engine/util/exception.h"
#include "engine/util/number_conversion.h"

namespace korv {

namespace {

// Converts the component strings, in order, into the given members.
void convert_components(std::span<const std::string_view> components, std::span<double* const> targets) {
  // For example, four words for a TexturedVector3d throw here before any member is set.
  if (components.size() != targets.size()) throw Exception("Incorrect number of vector components");
  // The first word that does not convert throws, so the constructor fails and no vertex is made.
  for (std::size_t i = 0; i < targets.size(); ++i) {
    *targets[i] = to_number<double>(components[i], "One of the vector components is not a number");
  }
}

} // namespace

TexturedVector3d::TexturedVector3d(std::span<const std::string_view> components) {
  double* const targets[] = {&x, &y, &z, &u, &v};
  convert_components(components, targets);
}

std::ostream& operator<<(std::ostream& os, const TexturedVector3d& vertex) {
  return os << "( " << vertex.x << ' ' << vertex.y << ' ' << vertex.z << ' ' << vertex.u << ' ' << vertex.v << " )";
}

TexturedLitVector3d::TexturedLitVector3d(std::span<const std::string_view> components) {
  // The pointer order must match the written order, with lu and lv after u and v.
  double* const targets[] = {&x, &y, &z, &u, &v, &lu, &lv};
  convert_components(components, targets);
}

} // namespace korv
