/*
 * Cuts text into the nonempty runs between blank characters, as views into the text.
 */
#include "engine/io/blank_tokens.h"

namespace korv {

void split_at_blanks(std::string_view text, std::vector<std::string_view>& words) {
  words.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t blank = text.find(' ', start);
    const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
    // Adjacent blanks give end == start and add no word; start then steps past the blank, ending
    // past the text.
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::vector<std::string_view> split_at_blanks(std::string_view text) {
  std::vector<std::string_view> words;
  split_at_blanks(text, words);
  return words;
}

} // namespace korv
