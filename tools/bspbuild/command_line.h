// Checks of the tools' command-line switches.
#pragma once

#include <optional>
#include <string>

namespace korv {

// The split weight of a "-w<number>" argument: "-w" followed directly by a whole finite decimal
// number; nothing for anything else.
std::optional<double> parse_split_weight_argument(const std::string& argument);

} // namespace korv
