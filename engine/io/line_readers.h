// The one family of line readers every text reader uses; they give the uniform messages
// "Unexpected EOF whilst trying to read " + what and "Expected " + text.
#pragma once

#include <concepts>
#include <istream>
#include <string>
#include <string_view>

namespace korv {

// The text without white space (blanks, tabs, carriage returns, line feeds, vertical tabs, form
// feeds) at either end.
std::string trim_whitespace(std::string_view text);
// The same, as a view into the text.
std::string_view trim_whitespace_view(std::string_view text);

// Reads one line without its line feed (a carriage return stays part of it); a last line without a
// line feed reads normally. Throws "Unexpected EOF whilst trying to read " + what when no line is
// left or the stream fails.
void read_line(std::istream& is, std::string& line, const std::string& what);

// Throws "Unexpected EOF whilst trying to read " + what.
[[noreturn]] void throw_unexpected_eof(const std::string& what);

// As read_line, with the description made by the caller's function only when no line is left, for
// readers of many lines whose descriptions name the line.
template <std::invocable MakeWhat> void read_line(std::istream& is, std::string& line, MakeWhat&& make_what) {
  if (!std::getline(is, line)) throw_unexpected_eof(make_what());
}

// read_line, then white space removed from both ends.
void read_trimmed_line(std::istream& is, std::string& line, const std::string& what);

// Reads one untrimmed line that must equal expected exactly, else throws "Expected " + expected.
void read_checked_line(std::istream& is, const std::string& expected);

// As read_checked_line, but the line is trimmed before the comparison.
void read_checked_trimmed_line(std::istream& is, const std::string& expected);

} // namespace korv
