/*
 * Parses a "MEF 3" editor map line by line and hands each top-level section to its reader.
 * Polyhedral brushes, including those nested in composites, become render brushes, and light
 * brushes become lights. Unknown sections are skipped by brace counting. Positions, bounds and
 * falloff radii are multiplied by MEF_UNIT_SCALE on the way in. convert_mef_file reads the whole
 * map before writing anything, then writes the brushes, the definitions specifier and the lights.
 */
#include "tools/mefimport/mef_import.h"

#include "engine/io/fields.h"
#include "engine/io/line_readers.h"
#include "engine/polygons/polygon_text.h"
#include "engine/util/exception.h"
#include "engine/util/number_conversion.h"
#include "tools/common/tool_files.h"
#include "tools/mefimport/mef_aux_data.h"

#include <cmath>
#include <iostream>
#include <sstream>

namespace korv {

namespace {

using MEFPolygon = Polygon<Vector3d, MEFAuxData>;

// The rest of a line from its k-th character (1-based); empty when the line is shorter.
std::string rest_from(const std::string& line, std::size_t k) { return line.size() >= k ? line.substr(k - 1) : ""; }

// compare with keyword.size() characters makes a line shorter than the keyword not match, and it
// does not throw.
bool starts_with(const std::string& line, const std::string& keyword) {
  return line.compare(0, keyword.size(), keyword) == 0;
}

// A line that holds nothing but white space separates sections; it names none.
bool is_blank(const std::string& line) { return trim_whitespace(line).empty(); }

// Consumes exactly one line and compares it with no trimming, so "{ " with a trailing space is
// refused.
void expect_line(std::istream& is, const std::string& what, const std::string& expected, const std::string& message) {
  std::string line;
  read_line(is, line, what);
  if (line != expected) throw Exception(message);
}

// A vector or colour value "( x y z )": a word, three whole numbers and a word, nothing else.
bool parse_bracketed_triple(const std::string& value, double (&out)[3]) {
  std::istringstream is(value);
  std::string open, close, components[3], extra;
  // The bracket words are not checked, but a fourth word fails the parse. "( 1 2 3 )" passes and
  // "( 1 2 3 ) 4" is refused.
  if (!(is >> open >> components[0] >> components[1] >> components[2] >> close) || (is >> extra)) return false;
  for (int i = 0; i < 3; ++i) {
    // If any one component fails to parse, the whole value is refused and out may be left partly
    // written.
    const auto number = parse_whole_number<double>(components[i]);
    if (!number) return false;
    out[i] = *number;
  }
  return true;
}

// The value of an untrimmed "name = value" line.
std::string read_untrimmed_field(std::istream& is, const std::string& name) {
  std::string line;
  read_line(is, line, name);
  return parse_field(name, line).second;
}

void read_triple_field(std::istream& is, const std::string& name, double (&out)[3]) {
  if (!parse_bracketed_triple(read_untrimmed_field(is, name), out)) {
    throw Exception("The value for " + name + " was not of the right type");
  }
}

// The texture coordinates of a face: a zero scale would divide by zero and write coordinates that
// no reader accepts, so it is refused with the brush's position in the file; so is any texture plane
// that gives a coordinate that is not a finite number (a huge rotation, a scale so small that the
// division overflows).
RenderPolygonPtr convert_polygon(const MEFPolygon& polygon, std::size_t brushNumber, int polygonNumber) {
  const MEFAuxData& aux = polygon.auxiliary_data();
  // The plane is reached through a shared pointer, so determine_axes below changes the plane this
  // polygon's auxiliary data shares, even though the polygon is const.
  TexturePlane& plane = *aux.texturePlane;
  // This is checked before the axes are chosen and before texture_u and texture_v divide by the
  // scales.
  if (plane.scale_u() == 0 || plane.scale_v() == 0) {
    throw Exception("PolyhedralBrush " + std::to_string(brushNumber) + ": Texture scale of 0 on polygon " +
                    std::to_string(polygonNumber));
  }
  plane.determine_axes(polygon.normal());
  std::vector<TexturedVector3d> vertices;
  for (const Vector3d& p : polygon.vertices()) {
    const double u = plane.texture_u(p), v = plane.texture_v(p);
    if (!std::isfinite(u) || !std::isfinite(v)) {
      throw Exception("PolyhedralBrush " + std::to_string(brushNumber) +
                      ": Texture coordinates that are not finite numbers on polygon " + std::to_string(polygonNumber));
    }
    // Texture coordinates come from the editor-unit point, but the vertex is stored in world
    // units. For example, x = 64 becomes 64 × 0.03125 = 2.
    vertices.emplace_back(p.x * MEF_UNIT_SCALE, p.y * MEF_UNIT_SCALE, p.z * MEF_UNIT_SCALE, u, v);
  }
  return std::make_shared<RenderPolygon>(vertices, aux.textureName);
}

} // namespace

void read_polyhedral_brush(std::istream& is, std::vector<RenderBrushPtr>& brushes) {
  expect_line(is, "PolyhedralBrush", "{", "PolyhedralBrush: Expected {");

  std::string line;
  read_line(is, line, "brush function");
  BrushFunction function = BrushFunction::NORMAL;
  // The value starts at the 10th character: "Function" plus one separator character. The size test
  // makes sure at least that much of the line is there.
  if (line.size() >= 10 && starts_with(line, "Function")) {
    function = read_brush_function_line(rest_from(line, 10));
    read_line(is, line, "bounds");
  } else {
    std::cout << "Warning: Missing brush function, defaulting to NORMAL" << std::endl;
  }

  if (!starts_with(line, "Bounds")) throw Exception("PolyhedralBrush: Expected Bounds");
  // This skips "Bounds" and one separator character. The bounds are scaled to world units like the
  // vertices.
  const AABB bounds = RenderBrush::read_bounds(rest_from(line, 8), MEF_UNIT_SCALE);

  read_line(is, line, "polygon count");
  if (!starts_with(line, "PolyCount")) throw Exception("PolyhedralBrush: Expected PolyCount");
  // This skips "PolyCount" and one separator character. A count of 0 or less reads no Polygon
  // lines.
  const int count = to_number<int>(rest_from(line, 11), "PolyhedralBrush: Polygon count is not an integer");

  // The 1-based number this brush will have in the list, counting every brush read so far in
  // earlier sections. It is used only in error messages.
  const std::size_t brushNumber = brushes.size() + 1;
  std::vector<RenderPolygonPtr> polygons;
  for (int i = 0; i < count; ++i) {
    read_line(is, line, "polygon");
    if (!starts_with(line, "Polygon")) throw Exception("PolyhedralBrush: Expected Polygon");
    // This skips "Polygon" and one separator character. The rest is trimmed before parsing.
    const auto polygon = parse_polygon_line<MEFPolygon>("", trim_whitespace(rest_from(line, 9)));
    polygons.push_back(convert_polygon(*polygon, brushNumber, i + 1));
  }

  expect_line(is, "PolyhedralBrush", "}", "PolyhedralBrush: Expected }");
  // The brush is appended only after its closing brace is read, so a brush that fails part-way
  // adds nothing.
  brushes.push_back(std::make_shared<RenderBrush>(bounds, polygons, function));
}

// Composites nest only to group brushes, and every brush goes to the same list: the nesting is
// followed with a depth count rather than recursion, so a deeply nested file cannot exhaust the
// stack.
void read_architecture_brush_composite(std::istream& is, std::vector<RenderBrushPtr>& brushes) {
  const std::string what = "ArchitectureBrushComposite";
  expect_line(is, what, "{", "ArchitectureBrushComposite: Expected {");
  // depth starts at 1 for the brace already checked. Each "}" closes one level, and the loop ends
  // when the outer composite's brace is closed.
  std::size_t depth = 1;
  std::string line;
  while (depth > 0) {
    read_line(is, line, what);
    if (line == "}") {
      --depth;
    } else if (line == "ArchitectureBrushComposite") {
      // A nested composite must also be followed directly by "{" before its level is counted.
      expect_line(is, what, "{", "ArchitectureBrushComposite: Expected {");
      ++depth;
    } else if (line == "PolyhedralBrush") {
      read_polyhedral_brush(is, brushes);
    } else if (!is_blank(line)) {
      std::cout << "Warning: Don't know how to read a " << line << " subsection of ArchitectureBrushComposite"
                << std::endl;
      skip_section(is);
    }
  }
}

// The three fields must appear in exactly this order, one per line.
void read_light_brush(std::vector<Light>& lights, std::istream& is) {
  expect_line(is, "LightBrush", "{", "LightBrush: Expected {");
  Light light;
  double position[3], colour[3];
  read_triple_field(is, "Position", position);
  read_triple_field(is, "Colour", colour);
  light.falloffRadius = to_number<double>(read_untrimmed_field(is, "FalloffRadius"),
                                          "The value for FalloffRadius was not of the right type") *
                        MEF_UNIT_SCALE;
  // Position and radius are scaled to world units. Colour channels are kept as read.
  light.position = Vector3d(position[0], position[1], position[2]) * MEF_UNIT_SCALE;
  light.colour = Colour3d{colour[0], colour[1], colour[2]};
  expect_line(is, "LightBrush", "}", "LightBrush: Expected }");
  lights.push_back(light);
}

void skip_section(std::istream& is) {
  // depth counts open braces. If the first line read is not "{", the loop ends after consuming
  // just that one line.
  long depth = 0;
  std::string line;
  do {
    // Only lines that are exactly "{" or "}" change the depth. Running out of input before the
    // braces balance throws.
    if (!std::getline(is, line)) throw Exception("Unexpected EOF whilst trying to skip section");
    if (line == "{") {
      ++depth;
    } else if (line == "}") {
      --depth;
    }
  } while (depth > 0);
}

void read_mef(std::istream& is, std::vector<RenderBrushPtr>& brushes, std::vector<Light>& lights) {
  std::string line;
  read_line(is, line, "MEF ID");
  // The version line must match exactly. Any other version is refused rather than guessed at.
  if (line != "MEF 3") throw Exception("Bad MEF ID or unexpected file version");
  read_line(is, line, "Textures");
  if (line != "Textures") throw Exception("Textures section is missing");
  // The texture list is not used. Its braced contents are skipped whole.
  skip_section(is);

  // Reaching end of file between sections ends the map normally.
  while (std::getline(is, line)) {
    if (line == "ArchitectureBrushComposite") {
      read_architecture_brush_composite(is, brushes);
    } else if (line == "LightBrush") {
      read_light_brush(lights, is);
    } else if (line == "PolyhedralBrush") {
      read_polyhedral_brush(is, brushes);
    } else if (!is_blank(line)) {
      std::cout << "Warning: Don't know how to read a " << line << " section" << std::endl;
      skip_section(is);
    }
  }
}

// Writes the fixed four-line layout: keyword, "{", the definitions file name, "}".
void save_definitions_specifier(const std::string& filename, const std::string& definitionsFilename) {
  std::ofstream os = open_output_file(filename);
  os << "DefinitionsSpecifier\n{\n" << definitionsFilename << "\n}\n";
  finish_output_file(os, filename);
}

void convert_mef_file(const std::string& definitionsSpecifierOutput, const std::string& lightsOutput,
                      const std::string& mefInput, const std::string& brushesOutput) {
  std::ifstream is = open_input_file(mefInput);
  std::vector<RenderBrushPtr> brushes;
  std::vector<Light> lights;
  // The whole map is read before any output is opened, so a parse error leaves all three outputs
  // unwritten.
  read_mef(is, brushes, lights);

  save_brushes(brushesOutput, brushes);
  save_definitions_specifier(definitionsSpecifierOutput, "test-def.xml");
  save_lights(lightsOutput, lights);
}

} // namespace korv
