/*
 * Implements the shared line readers. Each wraps std::getline and reports running out of input
 * with one message, and the checked forms compare the line with the expected text.
 */
#include "engine/io/line_readers.h"

#include "engine/util/exception.h"

namespace korv {

std::string_view trim_whitespace_view(std::string_view text) {
  constexpr std::string_view whitespace = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(whitespace);
  // All-white or empty text returns an empty view here, before find_last_not_of is needed.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(whitespace);
  return text.substr(first, last - first + 1);
}

std::string trim_whitespace(std::string_view text) { return std::string(trim_whitespace_view(text)); }

void throw_unexpected_eof(const std::string& what) { throw Exception("Unexpected EOF whilst trying to read " + what); }

void read_line(std::istream& is, std::string& line, const std::string& what) {
  read_line(is, line, [&what] { return what; });
}

void read_trimmed_line(std::istream& is, std::string& line, const std::string& what) {
  read_line(is, line, what);
  // The trimmed copy is built from a view of line before being assigned back to it.
  line = trim_whitespace(line);
}

void read_checked_line(std::istream& is, const std::string& expected) {
  std::string line;
  read_line(is, line, expected);
  // The comparison is untrimmed, so a trailing carriage return makes the line differ.
  if (line != expected) throw Exception("Expected " + expected);
}

void read_checked_trimmed_line(std::istream& is, const std::string& expected) {
  std::string line;
  read_trimmed_line(is, line, expected);
  if (line != expected) throw Exception("Expected " + expected);
}

} // namespace korv
