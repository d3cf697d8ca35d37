/*
 * Tests the MEF map importer in two ways: by calling read_mef on map text built here, and by
 * running the mefimport program in a temporary directory. read_mef_text wraps read_mef and
 * captures everything it prints to stdout, so warnings can be compared as exact strings. Most
 * tests are tables of cases, each one built by adding a body to HEADER. Together they cover the
 * sample room map, texture-plane arithmetic per polygon, which sections are read, skipped or
 * warned about, the exact message for each malformed input, and the absence of a brushes file
 * whenever the program fails.
 */
#include "tools/mefimport/mef_import.h"

#include "tools/mefimport/mef_aux_data.h"

#include "tests/tools/support/tool_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace korv {
namespace {

using test::message_of;

// What read_mef filled in for one input, together with the text it printed while parsing.
struct MefContents {
  std::vector<RenderBrushPtr> brushes;
  std::vector<Light> lights;
  std::string output;
};

MefContents read_mef_text(const std::string& text) {
  MefContents contents;
  std::istringstream is(text);
  // Capture starts before parsing, so that warnings printed by read_mef end up in contents.output.
  testing::internal::CaptureStdout();
  try {
    read_mef(is, contents.brushes, contents.lights);
  } catch (...) {
    // The capture is closed before rethrowing. If it stayed open, the next read_mef_text would
    // start a second stdout capture while the first is still active, and googletest does not allow
    // two.
    testing::internal::GetCapturedStdout();
    throw;
  }
  contents.output = testing::internal::GetCapturedStdout();
  return contents;
}

// The shortest opening that every case builds on: the version line and a one-texture Textures
// section. The Failures table shows that each of these parts is required.
const std::string HEADER = "MEF 3\nTextures\n{\nbrick\n}\n";

// A brush of one floor triangle with the given texture plane text.
std::string triangle_brush(const std::string& function, const std::string& texturePlane) {
  // The function text goes in just before Bounds, so passing "" drops the Function line. read_mef
  // then warns and uses NORMAL. The triangle lies in the plane z = 0, so it is a floor polygon.
  return "PolyhedralBrush\n{\n" + function + "Bounds ( 0 0 0 ) ( 64 64 32 )\nPolyCount 1\n" +
         "Polygon 3 ( 0 0 0 ) ( 64 0 0 ) ( 64 32 0 ) brick " + texturePlane + "\n}\n";
}

// Runs the real program on the sample map. A successful run still prints one warning for each part
// it skips or defaults.
TEST(MefImportTest, RoomMapThroughTheProgram) {
  test::TempDir dir;
  const test::ToolRun run = test::run_tool_program(
      "mefimport",
      {test::data_file("tools/room.mef").string(), "room.brushes", "room.defspec", "room.objects", "room.lights"},
      dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "Warning: Missing brush function, defaulting to NORMAL\n"
                        "Warning: Don't know how to read a LightBrush subsection of ArchitectureBrushComposite\n"
                        "Warning: Don't know how to read a Entity section\n");
  EXPECT_EQ(test::read_file(dir / "room.defspec"), "DefinitionsSpecifier\n{\ntest-def.xml\n}\n");
  EXPECT_EQ(test::read_file(dir / "room.lights"), "Lights\n{\n1\n( 8 8 7 ) [ 1 0.5 0.25 ] 10\n}\n");
  // The run succeeds with status 0, yet no objects file is expected.
  EXPECT_FALSE(std::filesystem::exists(dir / "room.objects"));

  const std::vector<RenderBrushPtr> brushes = load_brushes<RenderPolygon>((dir / "room.brushes").string());
  // The ten brushes are expected in file order: six NORMAL, then one each of DETAIL, COLLISION,
  // HINT and WATER. Each is expected to have six polygons.
  const std::vector<BrushFunction> expected = {BrushFunction::NORMAL, BrushFunction::NORMAL,    BrushFunction::NORMAL,
                                               BrushFunction::NORMAL, BrushFunction::NORMAL,    BrushFunction::NORMAL,
                                               BrushFunction::DETAIL, BrushFunction::COLLISION, BrushFunction::HINT,
                                               BrushFunction::WATER};
  ASSERT_EQ(brushes.size(), expected.size());
  for (std::size_t i = 0; i < brushes.size(); ++i) {
    EXPECT_EQ(brushes[i]->function, expected[i]) << i;
    EXPECT_EQ(brushes[i]->polygons.size(), 6u) << i;
  }
  // The floor, in world units.
  EXPECT_EQ(brushes[0]->bounds.minimum().x, -1);
  EXPECT_EQ(brushes[0]->bounds.maximum().y, 17);
  EXPECT_EQ(brushes[0]->bounds.maximum().z, 0);

  // The pillar's bottom face: offsets 16 and 8, scales 2 and 0.5, turned by 90 degrees.
  const RenderPolygon& bottom = *brushes[6]->polygons[0];
  EXPECT_EQ(bottom.auxiliary_data(), "brick");
  const TexturedVector3d& corner = bottom.vertices()[0];
  EXPECT_EQ(corner.x, 7);
  EXPECT_EQ(corner.y, 7);
  EXPECT_EQ(corner.z, 0);
  EXPECT_NEAR(corner.u, -0.75, 1e-6);
  EXPECT_NEAR(corner.v, -3.4375, 1e-6);
}

TEST(MefImportTest, TextureCoordinates) {
  struct Case {
    std::string polygon; // vertices of the polygon line
    std::string texturePlane;
    // The first vertex expected after import. Its position is the written one divided by 32, so
    // (64, 32, 0) becomes (2, 1, 0).
    double x, y, z, u, v; // the first vertex as written
  };
  // Worked numbers for the first two floor cases: u = 64/128 = 0.5 and v = -32/128 = -0.25. With
  // offsets 64 and 32 and scales 2 and 4: u = (64/2 + 64)/128 = 0.75 and v = (-32/4 + 32)/128 =
  // 0.1875. The quarter-turn case swaps these to u = -0.25 (the old v) and v = -0.5 (minus the old
  // u).
  const std::vector<Case> cases = {
      // Floor (z dominant): axes (1, 0, 0) and (0, -1, 0).
      {"3 ( 64 32 0 ) ( 128 32 0 ) ( 128 64 0 )", "[ 0 0 1 1 0 ]", 2, 1, 0, 0.5, -0.25},
      // Offsets are in texels, added after the scale.
      {"3 ( 64 32 0 ) ( 128 32 0 ) ( 128 64 0 )", "[ 64 32 2 4 0 ]", 2, 1, 0, 0.75, 0.1875},
      // A quarter turn: u from V, v from -U.
      {"3 ( 64 32 0 ) ( 128 32 0 ) ( 128 64 0 )", "[ 0 0 1 1 90 ]", 2, 1, 0, -0.25, -0.5},
      // A wall facing +x: axes (0, 1, 0) and (0, 0, -1).
      {"3 ( 0 32 64 ) ( 0 64 64 ) ( 0 64 128 )", "[ 0 0 1 1 0 ]", 0, 1, 2, 0.25, -0.5},
      // Equal x and y components larger than z count as x dominant.
      {"3 ( 32 0 64 ) ( 0 32 64 ) ( 0 32 128 )", "[ 0 0 1 1 0 ]", 1, 0, 2, 0, -0.5},
      // A wall facing +y: axes (1, 0, 0) and (0, 0, -1).
      {"3 ( 32 0 64 ) ( 0 0 64 ) ( 0 0 128 )", "[ 0 0 1 1 0 ]", 1, 0, 2, 0.25, -0.5},
  };
  for (const Case& c : cases) {
    // Each case becomes a one-brush, one-polygon map, so vertices()[0] is the first vertex written
    // in c.polygon.
    const MefContents contents = read_mef_text(HEADER +
                                               "PolyhedralBrush\n{\nFunction NORMAL\nBounds ( 0 0 0 ) ( 128 "
                                               "128 128 )\nPolyCount 1\nPolygon " +
                                               c.polygon + " tex " + c.texturePlane + "\n}\n");
    ASSERT_EQ(contents.brushes.size(), 1u);
    const TexturedVector3d& vertex = contents.brushes[0]->polygons[0]->vertices()[0];
    EXPECT_EQ(vertex.x, c.x) << c.polygon;
    EXPECT_EQ(vertex.y, c.y) << c.polygon;
    EXPECT_EQ(vertex.z, c.z) << c.polygon;
    // Both the polygon and the plane are streamed into the failure message, because several cases
    // share the same polygon text.
    EXPECT_NEAR(vertex.u, c.u, 1e-9) << c.polygon << c.texturePlane;
    EXPECT_NEAR(vertex.v, c.v, 1e-9) << c.polygon << c.texturePlane;
  }
}

TEST(MefImportTest, SectionsAndBlankLines) {
  // A DETAIL brush with an untransformed texture plane, reused in several bodies below.
  const std::string brush = triangle_brush("Function DETAIL\n", "[ 0 0 1 1 0 ]");
  // Position and radius are in map units. The write_lights check at the end of this test shows
  // both are divided by 32, while the colour is kept as written.
  const std::string light = "LightBrush\n{\nPosition = ( 32 64 96 )\nColour = [ 0.5 1 2 ]\nFalloffRadius = 320\n}\n";
  struct Case {
    std::string body;
    std::size_t brushes;
    std::size_t lights;
    std::string output;
  };
  // Expected outcomes in order. An empty body gives nothing and prints nothing. Blank lines
  // between sections are ignored. An unknown section is skipped whole, nested braces included,
  // with one warning. An empty composite is read silently. Brushes inside nested composites are
  // counted, but a LightBrush inside a composite is skipped with a warning and is not added to the
  // lights.
  const std::vector<Case> cases = {
      {"", 0, 0, ""},
      {brush + "\n" + brush + "\n\n" + light + "\n", 2, 1, ""},
      {"Spawn\n{\n{\n}\n}\n" + brush, 1, 0, "Warning: Don't know how to read a Spawn section\n"},
      // An unknown name followed by anything but "{" skips only that one line.
      {"Marker\nline\n" + brush, 1, 0, "Warning: Don't know how to read a Marker section\n"},
      {"ArchitectureBrushComposite\n{\n}\n" + brush, 1, 0, ""},
      {"ArchitectureBrushComposite\n{\n\nArchitectureBrushComposite\n{\n" + brush + "\n" + light + "}\n" + brush +
           "}\n",
       2, 0, "Warning: Don't know how to read a LightBrush subsection of ArchitectureBrushComposite\n"},
      {triangle_brush("", "[ 0 0 1 1 0 ]"), 1, 0, "Warning: Missing brush function, defaulting to NORMAL\n"},
  };
  for (const Case& c : cases) {
    const MefContents contents = read_mef_text(HEADER + c.body);
    EXPECT_EQ(contents.brushes.size(), c.brushes) << c.body;
    EXPECT_EQ(contents.lights.size(), c.lights) << c.body;
    EXPECT_EQ(contents.output, c.output) << c.body;
  }

  // A top-level LightBrush is read into lights, unlike the one nested in a composite above.
  const MefContents contents = read_mef_text(HEADER + light);
  ASSERT_EQ(contents.lights.size(), 1u);
  std::ostringstream lights;
  write_lights(lights, contents.lights);
  // The position (32, 64, 96) is written as (1, 2, 3) and the radius 320 as 10; the colour [0.5 1
  // 2] is unchanged.
  EXPECT_EQ(lights.str(), "Lights\n{\n1\n( 1 2 3 ) [ 0.5 1 2 ] 10\n}\n");
}

TEST(MefImportTest, Failures) {
  const std::string good = "[ 0 0 1 1 0 ]";
  struct Case {
    std::string text;
    std::string message;
  };
  // Lines are compared whole: a trailing space after "MEF 3", "{" or "PolyCount 1" is enough to
  // fail. Bounds need spaces inside their parentheses. In the scale and finiteness messages,
  // brushes and polygons are counted from 1. The three collinear vertices (0 0 0), (1 0 0), (2 0
  // 0) give no normal, hence the normalize error. The value 1e-320 is a subnormal number, and
  // dividing by it overflows to infinity.
  const std::vector<Case> cases = {
      {"", "Unexpected EOF whilst trying to read MEF ID"},
      {"MEF 2\n", "Bad MEF ID or unexpected file version"},
      {"MEF 3 \n", "Bad MEF ID or unexpected file version"},
      {"MEF 3\n", "Unexpected EOF whilst trying to read Textures"},
      {"MEF 3\nBrushes\n", "Textures section is missing"},
      {"MEF 3\nTextures\n{\nbrick\n", "Unexpected EOF whilst trying to skip section"},
      {HEADER + "PolyhedralBrush\n", "Unexpected EOF whilst trying to read PolyhedralBrush"},
      {HEADER + "PolyhedralBrush\n{ \n", "PolyhedralBrush: Expected {"},
      {HEADER + "PolyhedralBrush\n{\n", "Unexpected EOF whilst trying to read brush function"},
      {HEADER + "PolyhedralBrush\n{\nFunction NORMAL\n", "Unexpected EOF whilst trying to read bounds"},
      {HEADER + "PolyhedralBrush\n{\nFunction normal\n", "Unexpected brush function normal"},
      {HEADER + "PolyhedralBrush\n{\nFunction NORMAL x\nBounds ( 0 0 0 ) ( 1 1 1 )\n",
       "Unexpected text after the brush function on the line NORMAL x"},
      {HEADER + "PolyhedralBrush\n{\nFunction NORMAL\nPolyCount 0\n", "PolyhedralBrush: Expected Bounds"},
      {HEADER + "PolyhedralBrush\n{\nFunction NORMAL\nBounds (0 0 0) (1 1 1)\n",
       "PolyhedralBrush: Invalid bounds specification"},
      {HEADER + "PolyhedralBrush\n{\nBounds ( 0 0 0 ) ( 1 1 1 )\n",
       "Unexpected EOF whilst trying to read polygon count"},
      {HEADER + "PolyhedralBrush\n{\nBounds ( 0 0 0 ) ( 1 1 1 )\nPolygons 1\n", "PolyhedralBrush: Expected PolyCount"},
      {HEADER + "PolyhedralBrush\n{\nBounds ( 0 0 0 ) ( 1 1 1 )\nPolyCount 1 \n",
       "PolyhedralBrush: Polygon count is not an integer"},
      {HEADER + "PolyhedralBrush\n{\nBounds ( 0 0 0 ) ( 1 1 1 )\nPolyCount 2\n",
       "Unexpected EOF whilst trying to read polygon"},
      {HEADER + "PolyhedralBrush\n{\nBounds ( 0 0 0 ) ( 1 1 1 )\nPolyCount 1\nPolyline\n",
       "PolyhedralBrush: Expected Polygon"},
      {HEADER + "PolyhedralBrush\n{\nBounds ( 0 0 0 ) ( 1 1 1 )\nPolyCount 1\nPolygon 3 ( 0 0 0 ) ( 1 0 0 ) ( 1 1 0 ) "
                "tex [ 0 0 1 1 ]\n",
       "Bad auxiliary data on line "},
      {HEADER + "PolyhedralBrush\n{\nBounds ( 0 0 0 ) ( 1 1 1 )\nPolyCount 1\nPolygon 3 ( 0 0 0 ) ( 1 0 0 ) ( 1 1 0 ) "
                "tex [ 0 0 1 1 0 ] x\n",
       "Bad auxiliary data on line "},
      {HEADER +
           "PolyhedralBrush\n{\nBounds ( 0 0 0 ) ( 1 1 1 )\nPolyCount 1\nPolygon 3 ( 0 0 0 ) ( 1 0 0 ) ( 2 0 0 ) tex " +
           good + "\n",
       "Unable to normalize vector: too close to zero"},
      {HEADER + "PolyhedralBrush\n{\nBounds ( 0 0 0 ) ( 1 1 1 )\nPolyCount 0\n",
       "Unexpected EOF whilst trying to read PolyhedralBrush"},
      {HEADER + "PolyhedralBrush\n{\nBounds ( 0 0 0 ) ( 1 1 1 )\nPolyCount 0\n}}\n", "PolyhedralBrush: Expected }"},
      // A zero scale would write coordinates no reader accepts.
      {HEADER + triangle_brush("", good) + triangle_brush("", "[ 0 0 1 0 0 ]"),
       "PolyhedralBrush 2: Texture scale of 0 on polygon 1"},
      {HEADER + triangle_brush("", "[ 0 0 0 1 0 ]"), "PolyhedralBrush 1: Texture scale of 0 on polygon 1"},
      // So would a texture plane whose coordinates are no finite numbers: the cosine of an infinite
      // angle, a division by a scale that overflows it.
      {HEADER + triangle_brush("", good) + triangle_brush("", "[ 0 0 1 1 1e308 ]"),
       "PolyhedralBrush 2: Texture coordinates that are not finite numbers on polygon 1"},
      {HEADER + triangle_brush("", "[ 0 0 1e-320 1 0 ]"),
       "PolyhedralBrush 1: Texture coordinates that are not finite numbers on polygon 1"},
      {HEADER + triangle_brush("", "[ 0 0 1 1e-320 0 ]"),
       "PolyhedralBrush 1: Texture coordinates that are not finite numbers on polygon 1"},
      {HEADER + "ArchitectureBrushComposite\n", "Unexpected EOF whilst trying to read ArchitectureBrushComposite"},
      {HEADER + "ArchitectureBrushComposite\nPolyhedralBrush\n", "ArchitectureBrushComposite: Expected {"},
      {HEADER + "ArchitectureBrushComposite\n{\nArchitectureBrushComposite\n{\n}\n",
       "Unexpected EOF whilst trying to read ArchitectureBrushComposite"},
      {HEADER + "ArchitectureBrushComposite\n{\nArchitectureBrushComposite\n}\n",
       "ArchitectureBrushComposite: Expected {"},
      {HEADER + "LightBrush\n", "Unexpected EOF whilst trying to read LightBrush"},
      {HEADER + "LightBrush\n[\n", "LightBrush: Expected {"},
      {HEADER + "LightBrush\n{\n", "Unexpected EOF whilst trying to read Position"},
      {HEADER + "LightBrush\n{\nPosition = ( 1 2 3 )\n", "Unexpected EOF whilst trying to read Colour"},
      {HEADER + "LightBrush\n{\nPosition = ( 1 2 3 )\nColour = ( 1 1 1 )\n",
       "Unexpected EOF whilst trying to read FalloffRadius"},
      {HEADER + "LightBrush\n{\nPosition = ( 1 2 3 )\nColour = ( 1 1 1 )\nFalloffRadius = 3\n",
       "Unexpected EOF whilst trying to read LightBrush"},
      {HEADER + "LightBrush\n{\nPosition = ( 1 2 3 )\nColour = ( 1 1 1 )\nFalloffRadius = 3\n}x\n",
       "LightBrush: Expected }"},
      {HEADER + "LightBrush\n{\nPlace = ( 1 2 3 )\n", "Bad field name Place, expected Position"},
      {HEADER + "LightBrush\n{\nPosition ( 1 2 3 )\n", "Bad field: Position ( 1 2 3 )"},
      {HEADER + "LightBrush\n{\nPosition = ( 1 2 )\n", "The value for Position was not of the right type"},
      {HEADER + "LightBrush\n{\nPosition = ( 1 2 3 ) 4\n", "The value for Position was not of the right type"},
      {HEADER + "LightBrush\n{\nPosition = ( 1 2 3 )\nColour = ( 1 x 1 )\n",
       "The value for Colour was not of the right type"},
      {HEADER + "LightBrush\n{\nPosition = ( 1 2 3 )\nColour = ( 1 1 1 )\nFalloffRadius = 3 \n",
       "The value for FalloffRadius was not of the right type"},
  };
  // Every malformed input must throw, and the thrown message must match exactly. read_mef_text
  // closes its capture before the exception reaches message_of.
  for (const Case& c : cases)
    EXPECT_EQ(message_of([&] { read_mef_text(c.text); }), c.message) << c.text;
}

// Failures of the program itself. Each run exits with status 1 and prints one line: either a usage
// line or "Error: " followed by the exception message.
TEST(MefImportTest, ProgramWritesNothingUnlessTheWholeMapIsRead) {
  test::TempDir dir;
  test::write_file(dir / "bad.mef", HEADER + "PolyhedralBrush\n{\n");
  test::write_file(dir / "rotation.mef", HEADER + triangle_brush("Function NORMAL\n", "[ 0 0 1 1 1e308 ]"));
  // The five arguments are the input map followed by the brushes, definitions specifier, objects
  // and lights outputs. The usage case passes only four.
  const struct {
    std::vector<std::string> arguments;
    std::string output;
  } cases[] = {
      {{"bad.mef", "b", "d", "o", "l"}, "Error: Unexpected EOF whilst trying to read brush function\n"},
      {{"missing.mef", "b", "d", "o", "l"}, "Error: Could not open missing.mef for reading\n"},
      {{"rotation.mef", "b", "d", "o", "l"},
       "Error: PolyhedralBrush 1: Texture coordinates that are not finite numbers on polygon 1\n"},
      {{"bad.mef", "b", "d", "l"},
       "Usage: mefimport <input MEF> <output brushes> <output definitions specifier> <output objects> <output "
       "lights>\n"},
  };
  for (const auto& c : cases) {
    const test::ToolRun run = test::run_tool_program("mefimport", c.arguments, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, c.output);
    // "b" is the brushes output in every case. The rotation case fails only in the texture check
    // that follows parsing, yet still no brushes file may exist.
    EXPECT_FALSE(std::filesystem::exists(dir / "b"));
  }
}

} // namespace
} // namespace korv
