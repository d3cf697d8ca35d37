#include "engine/polygons/polygon_text.h"

namespace korv {

PolygonLineParts split_polygon_line(const std::string& lineNumberText, std::string_view line) {
  const auto badInput = [&lineNumberText] { return Exception("Bad input on line " + lineNumberText); };
  const std::size_t firstBlank = line.find(' ');
  if (firstBlank == std::string_view::npos) throw badInput();

  PolygonLineParts parts;
  parts.vertexCount = to_number<int>(line.substr(0, firstBlank),
                                     [&lineNumberText] { return "Bad vertex count on line " + lineNumberText; });

  // The count holds no ")", so the last one lies behind the first blank.
  const std::size_t lastParen = line.rfind(')');
  if (lastParen == std::string_view::npos || lastParen < firstBlank || line.size() - lastParen - 1 < 2)
    throw badInput();
  // The character right behind ")" is the writer's blank and is skipped unseen.
  parts.auxText = trim_whitespace_view(line.substr(lastParen + 2));
  parts.vertexText = line.substr(firstBlank + 1, lastParen - firstBlank);
  return parts;
}

} // namespace korv
