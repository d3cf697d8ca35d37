// Splitting text into words at blanks, as polygon lines and bounds lines are split.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korv {

// The words of the text separated by blanks (character 32 only): runs of blanks count as one
// separator, no word is empty, and tabs and other white space belong to the words.
std::vector<std::string> split_at_blanks(std::string_view text);

} // namespace korv
