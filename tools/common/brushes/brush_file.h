// Brush files (brushes one after another: "{", the function name, the bounds line, the polygon
// count, the polygon lines, "}") and bare polygon files (polygon lines and nothing else).
#pragma once

#include "engine/io/line_readers.h"
#include "engine/polygons/polygon_text.h"
#include "tools/common/brushes/polyhedral_brush.h"
#include "tools/common/tool_files.h"

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korv {

// The two layouts of a brush file: the current one with a brush-function line, and the older one
// without it (read and written by the brush converter only).
enum class BrushLayout {
  WITH_FUNCTION,
  WITHOUT_FUNCTION,
};

// Reads the next brush, or nothing at the end of the file; lines are compared whole.
template <typename Poly>
std::optional<std::shared_ptr<PolyhedralBrush<Poly>>> read_brush(std::istream& is,
                                                                 BrushLayout layout = BrushLayout::WITH_FUNCTION) {
  std::string line;
  if (!std::getline(is, line)) return std::nullopt;
  if (line != "{") throw Exception("Expected {");

  BrushFunction function = BrushFunction::NORMAL;
  if (layout == BrushLayout::WITH_FUNCTION) {
    read_line(is, line, "brush function");
    function = read_brush_function_line(line);
  }

  read_line(is, line, "bounds");
  const AABB bounds = PolyhedralBrush<Poly>::read_bounds(line, 1.0);

  std::vector<std::shared_ptr<Poly>> polygons;
  load_polygons(is, polygons);
  read_checked_line(is, "}");
  return std::make_shared<PolyhedralBrush<Poly>>(bounds, polygons, function);
}

// Writes one brush in the layout given.
template <typename Poly>
void write_brush(const PolyhedralBrush<Poly>& brush, std::ostream& os,
                 BrushLayout layout = BrushLayout::WITH_FUNCTION) {
  os << "{\n";
  if (layout == BrushLayout::WITH_FUNCTION) os << brush.function << '\n';
  os << brush.bounds.minimum() << ' ' << brush.bounds.maximum() << '\n';
  write_polygons(os, brush.polygons, true);
  os << "}\n";
}

// Every brush of a file, in order.
template <typename Poly>
std::vector<std::shared_ptr<PolyhedralBrush<Poly>>> load_brushes(const std::string& name,
                                                                 BrushLayout layout = BrushLayout::WITH_FUNCTION) {
  std::ifstream in = open_input_file(name);
  std::vector<std::shared_ptr<PolyhedralBrush<Poly>>> brushes;
  while (auto brush = read_brush<Poly>(in, layout))
    brushes.push_back(*brush);
  return brushes;
}

// Writes the brushes to a new file, in order.
template <typename Poly>
void save_brushes(const std::string& name, const std::vector<std::shared_ptr<PolyhedralBrush<Poly>>>& brushes,
                  BrushLayout layout = BrushLayout::WITH_FUNCTION) {
  std::ofstream out = open_output_file(name);
  for (const auto& brush : brushes)
    write_brush(*brush, out, layout);
  finish_output_file(out, name);
}

// The polygons of a bare polygon file. Lines are numbered from 1 over every line of the file, and
// empty lines (after trimming) are skipped.
template <typename Poly> std::vector<std::shared_ptr<Poly>> load_bare_polygon_file(const std::string& name) {
  std::ifstream in = open_input_file(name);
  std::vector<std::shared_ptr<Poly>> polygons;
  std::string line;
  for (int k = 1; std::getline(in, line); ++k) {
    line = trim_whitespace(line);
    if (!line.empty()) polygons.push_back(parse_polygon_line<Poly>(std::to_string(k), line));
  }
  return polygons;
}

// Writes one polygon line per polygon, with no count.
template <typename Poly>
void save_bare_polygon_file(const std::string& name, const std::vector<std::shared_ptr<Poly>>& polygons) {
  std::ofstream out = open_output_file(name);
  write_polygons(out, polygons, false);
  finish_output_file(out, name);
}

} // namespace korv
