// Splitting text into words at blanks, as polygon lines, tree node lines and bounds lines are split.
#pragma once

#include <string_view>
#include <vector>

namespace korv {

// The words of the text separated by blanks (character 32 only): runs of blanks count as one
// separator, no word is empty, and tabs and other white space belong to the words. The words are
// views into the text, put into words in place of what it held (its storage is kept, so a reader
// that reuses one vector for every line allocates nothing per line).
void split_at_blanks(std::string_view text, std::vector<std::string_view>& words);

// The same words in a new vector.
std::vector<std::string_view> split_at_blanks(std::string_view text);

} // namespace korv
