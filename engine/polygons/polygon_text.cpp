#include "engine/polygons/polygon_text.h"

#include "engine/io/blank_tokens.h"

namespace korv {

PolygonLineParts split_polygon_line(const std::string& lineNumberText, const std::string& line) {
  const std::string badInput = "Bad input on line " + lineNumberText;
  const std::size_t firstBlank = line.find(' ');
  if (firstBlank == std::string::npos) throw Exception(badInput);

  PolygonLineParts parts;
  parts.vertexCount =
      to_number<int>(std::string_view(line).substr(0, firstBlank), "Bad vertex count on line " + lineNumberText);

  // The count holds no ")", so the last one lies behind the first blank.
  const std::size_t lastParen = line.rfind(')');
  if (lastParen == std::string::npos || lastParen < firstBlank || line.size() - lastParen - 1 < 2) {
    throw Exception(badInput);
  }
  // The character right behind ")" is the writer's blank and is skipped unseen.
  parts.auxText = trim_whitespace(std::string_view(line).substr(lastParen + 2));
  parts.vertexTokens = split_at_blanks(std::string_view(line).substr(firstBlank + 1, lastParen - firstBlank));
  return parts;
}

} // namespace korv
