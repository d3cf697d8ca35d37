#include "tools/bspbuild/command_line.h"

#include "engine/util/number_conversion.h"

#include <cmath>

namespace korv {

std::optional<double> parse_split_weight_argument(const std::string& argument) {
  if (argument.compare(0, 2, "-w") != 0) return std::nullopt;
  const std::optional<double> weight = parse_whole_number<double>(std::string_view(argument).substr(2));
  // "inf" and "nan" are refused by the conversion; a decimal too large for a double is refused too.
  if (!weight || !std::isfinite(*weight)) return std::nullopt;
  return weight;
}

} // namespace korv
