// The polygon line (one polygon as one text line) and polygon sections (a name, "{", a count, that
// many polygon lines, "}"), read and written for every polygon type.
//
// A polygon line is the vertex count, a blank, each vertex's text followed by a blank, and the
// auxiliary data's text. Reading splits the vertex text at runs of blanks and derives the tokens
// per vertex from the token count, so every vertex of a line has the same number of tokens.
#pragma once

#include "engine/io/blank_tokens.h"
#include "engine/io/line_readers.h"
#include "engine/util/exception.h"
#include "engine/util/number_conversion.h"

#include <istream>
#include <memory>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korv {

// The pieces of a polygon line before conversion, as views into the line.
struct PolygonLineParts {
  int vertexCount = 0;
  // The text after the last ")" and the character behind it, trimmed.
  std::string_view auxText;
  // The text from after the first blank up to and including the last ")".
  std::string_view vertexText;
};

// Splits a trimmed, non-empty polygon line; throws "Bad input on line " + k (no blank, no ")", or
// fewer than two characters after the last one) or "Bad vertex count on line " + k.
PolygonLineParts split_polygon_line(const std::string& lineNumberText, std::string_view line);

// Reads auxiliary data from its whole text; false when the text does not read as the type, ends
// early or leaves characters over.
template <typename AuxData> bool read_auxiliary_text(std::string_view text, AuxData& data) {
  std::istringstream is{std::string(text)};
  is >> std::noskipws >> data;
  if (is.fail()) return false;
  return is.peek() == std::istringstream::traits_type::eof();
}

// A texture name is its text.
inline bool read_auxiliary_text(std::string_view text, std::string& data) {
  data = text;
  return true;
}

// Parses one trimmed, non-empty polygon line; lineNumberText is used in the messages only. The
// vertex text's words are put into words (views into the line), whose storage a reader of many
// lines passes in again for each.
template <typename Poly>
std::shared_ptr<Poly> parse_polygon_line(const std::string& lineNumberText, std::string_view line,
                                         std::vector<std::string_view>& words) {
  using Vertex = typename Poly::VertexType;
  const PolygonLineParts parts = split_polygon_line(lineNumberText, line);

  typename Poly::AuxDataType auxData{};
  if (!read_auxiliary_text(parts.auxText, auxData)) throw Exception("Bad auxiliary data on line " + lineNumberText);

  // The count is checked before it divides anything.
  const auto badVertexData = [&lineNumberText] { return Exception("Bad vertex data on line " + lineNumberText); };
  if (parts.vertexCount < 1) throw badVertexData();
  split_at_blanks(parts.vertexText, words);
  const std::size_t count = static_cast<std::size_t>(parts.vertexCount);
  const std::size_t wordsPerVertex = words.size() / count;
  if (wordsPerVertex < 3) throw badVertexData();

  // At least three words per vertex bound count by the line's length, so nothing huge is made.
  std::vector<Vertex> vertices;
  vertices.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::span<const std::string_view> vertex(words.data() + i * wordsPerVertex, wordsPerVertex);
    if (vertex.front() != "(" || vertex.back() != ")") throw badVertexData();
    vertices.emplace_back(vertex.subspan(1, wordsPerVertex - 2));
  }
  return std::make_shared<Poly>(std::move(vertices), std::move(auxData));
}

// Parses one trimmed, non-empty polygon line; lineNumberText is used in the messages only.
template <typename Poly>
std::shared_ptr<Poly> parse_polygon_line(const std::string& lineNumberText, std::string_view line) {
  std::vector<std::string_view> words;
  return parse_polygon_line<Poly>(lineNumberText, line, words);
}

// Reads count polygon lines (none when count is 0 or less), numbered from 1 for the messages.
// Empty lines use up their number and yield no polygon; the end of input stops the reading quietly.
template <typename Poly>
void load_polygon_lines(std::vector<std::shared_ptr<Poly>>& polygons, std::istream& is, int count) {
  std::string line;
  std::vector<std::string_view> words;
  for (int k = 1; k <= count; ++k) {
    if (!std::getline(is, line)) return;
    const std::string_view trimmed = trim_whitespace_view(line);
    if (trimmed.empty()) continue;
    polygons.push_back(parse_polygon_line<Poly>(std::to_string(k), trimmed, words));
  }
}

// Reads the count line and the polygon lines.
template <typename Poly> void load_polygons(std::istream& is, std::vector<std::shared_ptr<Poly>>& polygons) {
  std::string line;
  read_line(is, line, "polygon count");
  const int count = to_number<int>(line, "The polygon count is not an integer");
  load_polygon_lines(polygons, is, count);
}

// Reads a whole section: the name, "{", the count and the polygon lines, "}".
template <typename Poly>
void load_polygons_section(std::istream& is, const std::string& name, std::vector<std::shared_ptr<Poly>>& polygons) {
  read_checked_line(is, name);
  read_checked_line(is, "{");
  load_polygons(is, polygons);
  read_checked_line(is, "}");
}

// Writes one polygon line, ended by a line feed.
template <typename Poly> void write_polygon_line(std::ostream& os, const Poly& polygon) {
  os << polygon.vertices().size() << ' ';
  for (const auto& vertex : polygon.vertices())
    os << vertex << ' ';
  os << polygon.auxiliary_data() << '\n';
}

// Writes the count line when asked, then one line per polygon.
template <typename Poly>
void write_polygons(std::ostream& os, const std::vector<std::shared_ptr<Poly>>& polygons, bool writeCount) {
  if (writeCount) os << polygons.size() << '\n';
  for (const std::shared_ptr<Poly>& polygon : polygons)
    write_polygon_line(os, *polygon);
}

// Writes a whole section: the name, "{", the count and the polygon lines, "}".
template <typename Poly>
void write_polygons_section(std::ostream& os, const std::string& name,
                            const std::vector<std::shared_ptr<Poly>>& polygons) {
  os << name << '\n' << "{\n";
  write_polygons(os, polygons, true);
  os << "}\n";
}

} // namespace korv
