/*
 * Tests the readers of the three model files (the material script, the XML mesh and the XML
 * skeleton) and load_model, which reads all three by one base name. Each test writes text into a
 * temporary directory and checks either what comes back or the exact exception message; message_of
 * reports "no exception" when nothing is thrown. Builders such as block, MeshText, skeleton_text,
 * bone_text and track produce a valid file, so a failure case states just the part it breaks.
 * message_naming writes the file's path in a message as "$path", so the expected text does not
 * depend on the temporary directory.
 */
#include "game/models/model_files.h"

#include "game/animation/animation_controller.h"

#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace korv {
namespace {

namespace fs = std::filesystem;

// The materials of a script written to a temporary file, or the message it fails with.
struct ScriptResult {
  MaterialMap materials;
  std::string message = "no exception";
};

// Each call uses a fresh temporary directory, which is also passed as the folder that texture
// names are resolved against.
ScriptResult read_script(const std::string& text) {
  const test::TempDir dir;
  test::write_file(dir / "m.material", text);
  ScriptResult result;
  // The materials are assigned inside the lambda, so a throw leaves result.materials empty; the
  // failure cases expect an empty map for this reason.
  result.message = test::message_of([&] { result.materials = read_material_script(dir / "m.material", dir.path()); });
  return result;
}

std::string block(const std::string& name, const std::string& body) {
  // The layout is the header line, then a brace alone on its line, then the body and the closing
  // brace. The reader is strict about this: a blank line or an indented brace is refused.
  return "material " + name + "\n{\n" + body + "}\n";
}

// One technique holding one pass. The cases expect this block to load as the default colour
// material, "basic", whatever colours the pass lists.
const std::string PLAIN_TECHNIQUE = "  technique\n  {\n    pass\n    {\n      ambient 1 0 0 1\n      diffuse 1 0 0 1\n"
                                    "      diffuse\n    }\n  }\n";

// A material map's names, and for each whether it holds the default colour material ("basic") or
// nothing ("empty").
std::map<std::string, std::string> kinds(const MaterialMap& materials) {
  std::map<std::string, std::string> out;
  for (const auto& [name, material] : materials) {
    const auto basic = std::dynamic_pointer_cast<BasicMaterial>(material);
    // "other" covers textured materials and colour materials whose diffuse blue differs from the
    // default's.
    out[name] = !material ? "empty" : basic && basic->diffuse().b == 0.64 ? "basic" : "other";
  }
  return out;
}

TEST(MaterialScriptTest, Scripts) {
  struct Case {
    const char* name;
    std::string text;
    std::map<std::string, std::string> kinds;
    std::string message;
  };
  const std::string a = block("A", PLAIN_TECHNIQUE);
  const std::string b = block("B", PLAIN_TECHNIQUE);
  // After a block ends, the next line must be a header, which is why a blank line between blocks
  // or at the end fails with "Expected material". A block that has a technique with no pass keeps
  // its name with a null material. A later block with a name already read is dropped. In the
  // Windows case, block B has no technique and is skipped.
  const std::vector<Case> cases = {
      {"two blocks", a + b, {{"A", "basic"}, {"B", "basic"}}, "no exception"},
      {"empty file", "", {}, "no exception"},
      {"name keeps its blanks", block("Knight/Body  ", PLAIN_TECHNIQUE), {{"Knight/Body  ", "basic"}}, "no exception"},
      {"first block of a name wins", a + block("A", "technique\n{\n}\n"), {{"A", "basic"}}, "no exception"},
      {"technique without a pass", block("A", "technique\n{\n}\n"), {{"A", "empty"}}, "no exception"},
      // A block without a technique is skipped; the blocks after it still load.
      {"block without a technique", block("Z", "receive_shadows on\n") + b, {{"B", "basic"}}, "no exception"},
      {"nested braces and comments",
       block("A", "// comment\nset $x 1\n{\n}\ntechnique\n{\n  {\n  }\n  pass\n  {\n    {\n    }\n  }\n}\n"),
       {{"A", "basic"}},
       "no exception"},
      {"windows line ends",
       "material A\r\n{\r\ntechnique\r\n{\r\npass\r\n{\r\n}\r\n}\r\n}\r\nmaterial B\r\n{\r\n}\r\n",
       {{"A", "basic"}},
       "no exception"},
      {"blank line between blocks", a + "\n" + b, {}, "Expected material"},
      {"blank line at the end", a + "\n", {}, "Expected material"},
      {"header without its blank", "materialA\n{\n}\n", {}, "Expected material"},
      {"indented opening brace", "material A\n {\n}\n", {}, "Expected {"},
      {"end inside a block",
       "material A\n{\ntechnique\n{\npass\n{\n}\n}\n",
       {},
       "Unexpected EOF whilst trying to read material"},
      {"end inside a technique", "material A\n{\ntechnique\n{\n", {}, "Unexpected EOF whilst trying to read technique"},
      {"end inside a pass", "material A\n{\ntechnique\n{\npass\n{\n", {}, "Unexpected EOF whilst trying to read pass"},
      {"end after a header", "material A\n", {}, "Unexpected EOF whilst trying to read {"},
      {"technique without its brace", "material A\n{\ntechnique\npass\n", {}, "Expected {"},
      {"texture unit without a texture line",
       block("A", "technique\n{\npass\n{\ntexture_unit\n{\ncolour_op add\n}\n}\n}\n"),
       {},
       "Expected texture"},
      {"texture unit not closed",
       block("A", "technique\n{\npass\n{\ntexture_unit\n{\ntexture a.png\nfilter\n}\n}\n}\n"),
       {},
       "Expected }"},
      {"end inside a texture unit",
       "material A\n{\ntechnique\n{\npass\n{\ntexture_unit\n{\n",
       {},
       "Unexpected EOF whilst trying to read texture"},
      {"texture outside the folder",
       block("A", "technique\n{\npass\n{\ntexture_unit\n{\ntexture ../a.png\n}\n}\n}\n"),
       {},
       "Resource name must not leave its directory: ../a.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScriptResult result = read_script(c.text);
    EXPECT_EQ(result.message, c.message);
    // Both the message and the loaded names are checked, so a failing script must also leave no
    // materials behind.
    EXPECT_EQ(kinds(result.materials), c.kinds);
  }
}

TEST(MaterialScriptTest, MissingFilesAndExtraParts) {
  const fs::path missing = test::data_dir() / "no-such.material";
  // An unopenable script is reported with its full path.
  EXPECT_EQ(test::message_of([&] { read_material_script(missing, test::data_dir()); }),
            "Could not open " + missing.string() + " for reading");
  // A texture file that is not there is a missing file.
  const ScriptResult texture =
      read_script(block("A", "technique\n{\npass\n{\ntexture_unit\n{\ntexture gone.png\n}\n}\n}\n"));
  // rfind at position 0 is a prefix test: only the start of the message is fixed, and the rest is
  // left to the file-not-found error.
  EXPECT_EQ(texture.message.rfind("File Not Found: ", 0), 0u) << texture.message;

  // Extra techniques and extra passes are not errors. Each is warned about once on stderr, and the
  // material from the first technique and pass is kept.
  testing::internal::CaptureStderr();
  const ScriptResult extra = read_script(block("A", PLAIN_TECHNIQUE + PLAIN_TECHNIQUE) +
                                         block("B", "technique\n{\npass\n{\n}\npass\n{\n}\n}\n"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Ignoring extra techniques for material A\nIgnoring extra passes for technique\n");
  EXPECT_EQ(kinds(extra.materials), (std::map<std::string, std::string>{{"A", "basic"}, {"B", "basic"}}));
}

// A mesh file of one submesh with material "M": a triangle and a second face, four vertices, and
// the given faces and assignments; any element text can be replaced to break it.
struct MeshText {
  // The default text is a valid file; each field can be swapped to break one part of it.
  // texture_coords is 1, a single set of coordinates.
  std::string vertexbuffer = R"(<vertexbuffer positions="true" normals="true" texture_coords="1">)";
  std::string faces = R"(<face v1="0" v2="1" v3="2"/><face v1="2" v2="1" v3="3"/>)";
  // Vertex 0's position; its z of 10 reads as 1 after scaling.
  std::string firstPosition = R"(<position x="0" y="0" z="10"/>)";
  // Vertex 0 gets bone 1 at 0.25 and then bone 0 at 0.75, in that file order; no other vertex has
  // an assignment.
  std::string assignments = R"(<vertexboneassignment vertexindex="0" boneindex="1" weight="0.25"/>
      <vertexboneassignment vertexindex="0" boneindex="0" weight="0.75"/>)";
  std::string material = "M";
  // Placed after the vertex buffer inside geometry, for example to add a second buffer.
  std::string extra;

  // Vertices 1 to 3 sit at x = i with normal z = i and texture coordinates (0.i, 1). Vertex 0 has
  // normal y = 1 and coordinates (0, 0). The faces count attribute stays 2 even when the faces
  // text is changed.
  std::string text() const {
    std::string vertices;
    for (int i = 1; i < 4; ++i) {
      const std::string n = std::to_string(i);
      vertices += "<vertex><position x=\"" + n + "\" y=\"0\" z=\"0\"/><normal x=\"0\" y=\"0\" z=\"" + n +
                  "\"/><texcoord u=\"0." + n + "\" v=\"1\"/></vertex>\n";
    }
    return "<mesh>\n<submeshes>\n<submesh material=\"" + material +
           "\" usesharedvertices=\"false\">\n<faces count=\"2\">" + faces + "</faces>\n<geometry vertexcount=\"4\">\n" +
           vertexbuffer + "\n<vertex>" + firstPosition +
           R"(<normal x="0" y="1" z="0"/><texcoord u="0" v="0"/></vertex>)" + "\n" + vertices + "</vertexbuffer>\n" +
           extra + "</geometry>\n<boneassignments>" + assignments +
           "</boneassignments>\n</submesh>\n</submeshes>\n</mesh>\n";
  }
};

MeshPtr read_mesh_text(const std::string& text, const MaterialMap& materials) {
  const test::TempDir dir;
  test::write_file(dir / "m.mesh.xml", text);
  return read_mesh_file(dir / "m.mesh.xml", materials);
}

// The message f throws when given the file's path, with that path written "$path".
std::string message_naming(const fs::path& path, const std::function<void(const fs::path&)>& f) {
  std::string message = test::message_of([&] { f(path); });
  const std::string name = path.string();
  // Each search resumes at the spot just replaced, so every copy of the path is rewritten,
  // including in a message that names the file twice.
  for (std::size_t at = message.find(name); at != std::string::npos; at = message.find(name, at))
    message.replace(at, name.size(), "$path");
  return message;
}

// The message of reading the text as the file read_file reads.
std::string file_message(const std::string& text, const std::string& fileName,
                         const std::function<void(const fs::path&)>& read_file) {
  const test::TempDir dir;
  test::write_file(dir / fileName, text);
  return message_naming(dir / fileName, read_file);
}

TEST(MeshFileTest, ReadsSubmeshes) {
  const MaterialMap materials = {{"M", BasicMaterial::make_default()}};
  const MeshPtr mesh = read_mesh_text(MeshText().text(), materials);
  ASSERT_EQ(mesh->submeshes().size(), 1u);
  const Submesh& submesh = *mesh->submeshes()[0];
  EXPECT_EQ(submesh.material(), materials.at("M"));
  // The faces are flattened in file order, three indices per face.
  EXPECT_EQ(submesh.indices(), (std::vector<unsigned int>{0, 1, 2, 2, 1, 3}));
  ASSERT_EQ(submesh.vertices().size(), 4u);
  // Lengths are scaled by 0.1, normals are not.
  EXPECT_DOUBLE_EQ(submesh.vertices()[0].position.z, 1);
  EXPECT_DOUBLE_EQ(submesh.vertices()[3].position.x, 0.3);
  EXPECT_EQ(submesh.vertices()[3].normal.z, 3);
  ASSERT_EQ(submesh.vertices()[0].weights.size(), 2u);
  // Weights keep their file order, so the first one read is bone 1's.
  EXPECT_EQ(submesh.vertices()[0].weights[0].bone, 1);
  EXPECT_EQ(submesh.vertices()[0].weights[1].weight, 0.75);
  EXPECT_TRUE(submesh.vertices()[1].weights.empty());
  // A colour material drops the texture coordinates; the positions start at 0.
  EXPECT_TRUE(submesh.texture_coordinates().empty());
  // Four vertices with three coordinates each give twelve positions. They stay at zero until skin
  // is called.
  EXPECT_EQ(submesh.positions(), std::vector<double>(12, 0.0));
}

TEST(MeshFileTest, TextureCoordinatesOfTexturedMaterials) {
  // The texture is never drawn here, so the material needs no OpenGL texture.
  const MaterialMap materials = {{"M", std::make_shared<TextureMaterial>(nullptr)}};
  const MeshPtr mesh = read_mesh_text(MeshText().text(), materials);
  // The u, v pairs in vertex order: (0, 0), (0.1, 1), (0.2, 1), (0.3, 1).
  EXPECT_EQ(mesh->submeshes()[0]->texture_coordinates(), (std::vector<double>{0, 0, 0.1, 1, 0.2, 1, 0.3, 1}));
  MeshText noCoordinates;
  // A texture_coords value of either 2 or 0 is refused with the same message when the material
  // uses a texture.
  for (const std::string value : {"2", "0"}) {
    noCoordinates.vertexbuffer = R"(<vertexbuffer positions="true" normals="true" texture_coords=")" + value + "\">";
    EXPECT_EQ(test::message_of([&] { read_mesh_text(noCoordinates.text(), materials); }),
              "Material M uses a texture, but its submesh has no texture coordinates");
  }
}

TEST(MeshFileTest, MissingMaterialsAreDrawnWhite) {
  // Absent from the script, or left empty by a technique without a pass.
  for (const MaterialMap& materials : {MaterialMap{}, MaterialMap{{"M", nullptr}}}) {
    testing::internal::CaptureStderr();
    // A name missing from the map and a name mapped to null are both warned about on stderr. In
    // both cases the submesh gets a white basic material, not null.
    const MeshPtr mesh = read_mesh_text(MeshText().text(), materials);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Missing material: M\n");
    const auto material = std::dynamic_pointer_cast<BasicMaterial>(mesh->submeshes()[0]->material());
    ASSERT_TRUE(material);
    EXPECT_EQ(material->diffuse().r, 1);
    EXPECT_EQ(material->diffuse().b, 1);
    EXPECT_EQ(material->shininess(), 1.0);
    EXPECT_TRUE(material->wireframe());
  }
}

TEST(MeshFileTest, Failures) {
  struct Case {
    const char* name;
    std::function<void(MeshText&)> damage;
    std::string message;
  };
  // The assignments (vertex, weight), in order, all to bone 0.
  const auto weights = [](const std::vector<std::pair<int, std::string>>& assignments) {
    // Each generated assignment names bone 0, so only the vertex and the weight text vary between
    // cases.
    return [assignments](MeshText& m) {
      m.assignments.clear();
      for (const auto& [vertex, weight] : assignments) {
        m.assignments += "<vertexboneassignment vertexindex=\"" + std::to_string(vertex) +
                         "\" boneindex=\"0\" weight=\"" + weight + "\"/>\n";
      }
    };
  };
  // Worked sums, given that a double tops out near 1.8e308. 1e308 + 1e308 overflows to infinity.
  // In the second case, adding −1e308 afterwards cannot bring the sum back, so the order of the
  // weights decides the outcome. The order 1e308, −1e308, 1e308 ends at a finite 1e308. The text
  // 1e309 is beyond a double, so it fails while parsing, as inf and nan do. A negative face index
  // fails as a type error, not as a range error. Bone assignments and faces are counted from 0 in
  // messages, so the added face is face 2.
  const std::vector<Case> cases = {
      {"no normals", [](MeshText& m) { m.vertexbuffer = R"(<vertexbuffer positions="true">)"; },
       "Both vertex positions and normals are required to be present - did you make sure to export them?"},
      {"positions false", [](MeshText& m) { m.vertexbuffer = R"(<vertexbuffer positions="false" normals="true">)"; },
       "Both vertex positions and normals are required to be present - did you make sure to export them?"},
      {"number with a tail", [](MeshText& m) { m.firstPosition = R"(<position x="0" y="0" z="10cm"/>)"; },
       "An element attribute was not of the correct type"},
      {"negative face index", [](MeshText& m) { m.faces = R"(<face v1="0" v2="-1" v3="2"/>)"; },
       "An element attribute was not of the correct type"},
      {"face index past the vertices", [](MeshText& m) { m.faces += R"(<face v1="0" v2="1" v3="4"/>)"; },
       "Invalid vertex index in face 2"},
      {"face without a corner", [](MeshText& m) { m.faces = R"(<face v1="0" v2="1"/>)"; },
       "The element does not have an attribute named v3"},
      {"assignment past the vertices",
       [](MeshText& m) { m.assignments += R"(<vertexboneassignment vertexindex="4" boneindex="0" weight="1"/>)"; },
       "Invalid vertex index in bone assignment 2"},
      {"negative assignment",
       [](MeshText& m) { m.assignments = R"(<vertexboneassignment vertexindex="-1" boneindex="0" weight="1"/>)"; },
       "Invalid vertex index in bone assignment 0"},
      {"two vertex buffers", [](MeshText& m) { m.extra = R"(<vertexbuffer positions="true" normals="true"/>)"; },
       "The element has more than one child named vertexbuffer"},
      // Weights are summed in file order for skinning; a sum that overflows is refused.
      {"weights whose sum overflows", weights({{2, "1e308"}, {1, "1e308"}, {2, "1e308"}}),
       "The bone weights of vertex 2 of submesh 0 in $path do not sum to a finite number"},
      {"weights whose sum overflows before a negative weight", weights({{3, "1e308"}, {3, "1e308"}, {3, "-1e308"}}),
       "The bone weights of vertex 3 of submesh 0 in $path do not sum to a finite number"},
      {"huge weights whose sum is finite", weights({{3, "1e308"}, {3, "-1e308"}, {3, "1e308"}}), "no exception"},
      {"infinite weight", weights({{0, "inf"}}), "An element attribute was not of the correct type"},
      {"weight that is not a number", weights({{0, "nan"}}), "An element attribute was not of the correct type"},
      {"weight beyond a double", weights({{0, "1e309"}}), "An element attribute was not of the correct type"},
  };
  const MaterialMap materials = {{"M", BasicMaterial::make_default()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshText text;
    // Each case starts from a fresh valid MeshText, so the damages do not build on one another.
    c.damage(text);
    EXPECT_EQ(file_message(text.text(), "m.mesh.xml", [&](const fs::path& path) { read_mesh_file(path, materials); }),
              c.message);
  }
  // The root element must be mesh, and a submesh must hold a boneassignments element even when it
  // has no faces.
  EXPECT_EQ(test::message_of([&] { read_mesh_text("<notmesh/>", materials); }), "The element has no child named mesh");
  EXPECT_EQ(test::message_of([&] {
              read_mesh_text(
                  "<mesh><submeshes><submesh material=\"M\"><faces/><geometry><vertexbuffer positions=\"true\" "
                  "normals=\"true\"/></geometry></submesh></submeshes></mesh>",
                  materials);
            }),
            "The element has no child named boneassignments");
}

// A skeleton of three bones ("root", "arm" and "hand", ids in that order but listed out of order)
// and the given animations.
std::string skeleton_text(const std::string& bones, const std::string& hierarchy, const std::string& animations) {
  return "<skeleton>\n<bones>\n" + bones + "</bones>\n<bonehierarchy>\n" + hierarchy + "</bonehierarchy>\n" +
         animations + "</skeleton>\n";
}

// The axis element of the blank-separated components.
std::string axis_text(const std::string& axis) {
  // Splits on blanks into x, y and z, keeping each as text so that values such as inf or 1e200
  // reach the reader as written.
  std::istringstream a(axis);
  std::string ax, ay, az;
  a >> ax >> ay >> az;
  return "<axis x=\"" + ax + "\" y=\"" + ay + "\" z=\"" + az + "\"/>";
}

std::string bone_text(int id, const std::string& name, const std::string& x, const std::string& axis = "0 0 1",
                      const std::string& angle = "0") {
  return "<bone id=\"" + std::to_string(id) + "\" name=\"" + name + "\"><position x=\"" + x +
         "\" y=\"0\" z=\"0\"/><rotation angle=\"" + angle + "\">" + axis_text(axis) + "</rotation></bone>\n";
}

// The bones are listed hand, root, arm with ids 2, 0, 1. Their x offsets of 10, 10 and 20 become
// 1, 1 and 2 after scaling.
const std::string BONES = bone_text(2, "hand", "10") + bone_text(0, "root", "10") + bone_text(1, "arm", "20");
// The chain runs root → arm → hand, so hand's absolute x is 1 + 2 + 1 = 4.
const std::string PARENTS = "<boneparent bone=\"arm\" parent=\"root\"/><boneparent bone=\"hand\" parent=\"arm\"/>\n";

// A track whose keyframe k moves by 10 k along x; the keyframe numbered odd gets the odd rotation.
std::string track(const std::string& bone, int keyframes, int odd = -1, const std::string& oddAxis = "1 0 0",
                  const std::string& oddAngle = "0") {
  // Keyframe k is at time k. Only keyframe odd gets the odd axis and angle; the default of −1
  // matches no keyframe.
  std::string text = "<track bone=\"" + bone + "\"><keyframes>";
  for (int k = 0; k < keyframes; ++k) {
    text += "<keyframe time=\"" + std::to_string(k) + "\"><translate x=\"" + std::to_string(10 * k) +
            "\" y=\"0\" z=\"0\"/><rotate angle=\"" + (k == odd ? oddAngle : "0") + "\">" +
            axis_text(k == odd ? oddAxis : "1 0 0") + "</rotate></keyframe>";
  }
  return text + "</keyframes></track>\n";
}

std::string animation(const std::string& name, const std::string& length, const std::string& tracks) {
  return "<animation name=\"" + name + "\" length=\"" + length + "\"><tracks>" + tracks + "</tracks></animation>\n";
}

SkeletonPtr read_skeleton_text(const std::string& text) {
  const test::TempDir dir;
  test::write_file(dir / "s.skeleton.xml", text);
  return read_skeleton_file(dir / "s.skeleton.xml");
}

TEST(SkeletonFileTest, ReadsBonesAndAnimations) {
  // Both animations are named "wave"; the reader keeps the first, of length 2 with three
  // keyframes.
  const std::string animations = "<animations>" + animation("wave", "2", track("arm", 3) + track("hand", 3)) +
                                 animation("wave", "9", track("arm", 1)) + "</animations>\n";
  const SkeletonPtr skeleton = read_skeleton_text(skeleton_text(BONES, PARENTS, animations));
  const BoneHierarchy& bones = *skeleton->bone_hierarchy();
  ASSERT_EQ(bones.bone_count(), 3);
  EXPECT_EQ(bones.bone(0)->name(), "root");
  EXPECT_EQ(bones.bone(2)->name(), "hand");
  EXPECT_EQ(bones.bone(2)->parent(), bones.bone(1));
  EXPECT_FALSE(bones.bone(0)->parent());
  // Bone positions are scaled: root at 1, arm 2 further, hand 1 further.
  EXPECT_NEAR(skeleton->pose()->bone(2)->absolute()->translation().x, 4, 1e-12);
  // The first animation of a name is kept; keyframes carry scaled translations, and a bone without
  // a track stands still.
  const Animation& wave = *skeleton->animation("wave");
  EXPECT_EQ(wave.length(), 2);
  ASSERT_EQ(wave.keyframe_count(), 3);
  // Keyframe matrices are indexed by bone id. Arm (id 1) is at 20 × 0.1 = 2 in keyframe 2, while
  // root (id 0) has no track and stays at 0.
  EXPECT_NEAR(wave.keyframe(2)->matrices[1]->translation().x, 2, 1e-12);
  EXPECT_EQ(wave.keyframe(2)->matrices[0]->translation().x, 0);
  for (const std::string& noAnimations : {std::string(), std::string("<animations></animations>")}) {
    EXPECT_TRUE(read_skeleton_text(skeleton_text(BONES, PARENTS, noAnimations))->animations().empty());
  }
}

TEST(SkeletonFileTest, AnimationsOfLengthZeroOrLessHoldTheirFirstKeyframe) {
  const std::string animations = "<animations>" + animation("still", "0", track("arm", 3)) +
                                 animation("back", "-1.5", track("arm", 3)) + "</animations>\n";
  const SkeletonPtr skeleton = read_skeleton_text(skeleton_text(BONES, PARENTS, animations));
  for (const auto& [name, length] : std::vector<std::pair<std::string, double>>{{"still", 0}, {"back", -1.5}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(skeleton->animation(name)->length(), length);
    AnimationController controller;
    controller.set_skeleton(skeleton);
    controller.reset();
    controller.set_animation(name);
    // The first update of 50 moves the controller past its start. After it, any further update
    // keeps time at 0 and returns the very same first keyframe object.
    controller.update(50);
    for (const int ms : {0, 1, 400, 2000}) {
      controller.update(ms);
      EXPECT_EQ(controller.time(), 0);
      EXPECT_EQ(controller.pose(), skeleton->animation(name)->keyframe(0));
    }
  }
}

TEST(SkeletonFileTest, Failures) {
  struct Case {
    const char* name;
    std::string bones, parents, animations;
    std::string message;
  };
  const auto animations = [](const std::string& a) { return "<animations>" + a + "</animations>"; };
  // The length is taken in seconds. 3e6 s is 3e9 ms, which is past an int's 2147483647, and the
  // same holds backwards for −3e6.
  const std::string rule = ": it must be finite and its milliseconds must fit an int";
  // Tracks must all have the same number of keyframes, whichever one comes first. On the axes:
  // 1e200 squared overflows. 1e154 squared is 1e308, and two such squares sum to 2e308, past a
  // double's limit, while one alone still fits. Bone ids must lie in [0, bone count), which is why
  // two bones cannot use id 2. A zero axis is refused by the matrix constructor itself. A track
  // naming an unknown bone is skipped rather than refused.
  const std::vector<Case> cases = {
      {"tracks of 5, 5 and 4", BONES, PARENTS,
       animations(animation("a", "1", track("root", 5) + track("arm", 5) + track("hand", 4))), "Bad track length"},
      {"tracks of 4, 5 and 5", BONES, PARENTS,
       animations(animation("a", "1", track("root", 4) + track("arm", 5) + track("hand", 5))), "Bad track length"},
      {"no tracks", BONES, PARENTS, animations(animation("a", "1", "")),
       "An animation must have at least one keyframe"},
      {"overlong", BONES, PARENTS, animations(animation("a", "3e6", track("arm", 2))),
       "Invalid animation length 3e+06" + rule},
      {"overlong backwards", BONES, PARENTS, animations(animation("a", "-3e6", track("arm", 2))),
       "Invalid animation length -3e+06" + rule},
      {"infinite length", BONES, PARENTS, animations(animation("a", "inf", track("arm", 2))),
       "An element attribute was not of the correct type"},
      // An axis is normalised; one whose squared length overflows cannot be.
      {"bone axis too long", bone_text(0, "root", "0", "1e200 0 0"), "", "",
       "The rotation axis of bone root in $path is too long to normalise"},
      {"bone axis whose squared length overflows", bone_text(0, "root", "0", "0 1e154 -1e154"), "", "",
       "The rotation axis of bone root in $path is too long to normalise"},
      {"long bone axis that still normalises", bone_text(0, "root", "0", "0 1e154 0"), "", "", "no exception"},
      {"keyframe axis too long", BONES, PARENTS,
       animations(animation("wave", "1", track("hand", 3) + track("arm", 3, 1, "-1e200 0 0"))),
       "The rotation axis of keyframe 1 of bone arm in animation wave in $path is too long to normalise"},
      {"infinite bone axis", bone_text(0, "root", "0", "inf 0 0"), "", "",
       "An element attribute was not of the correct type"},
      {"bone angle not a number", bone_text(0, "root", "0", "0 0 1", "nan"), "", "",
       "An element attribute was not of the correct type"},
      {"keyframe angle beyond a double", BONES, PARENTS,
       animations(animation("wave", "1", track("arm", 2, 1, "1 0 0", "-1e400"))),
       "An element attribute was not of the correct type"},
      {"length not a number", BONES, PARENTS, animations(animation("a", "1s", track("arm", 2))),
       "An element attribute was not of the correct type"},
      {"bone id past the bones", bone_text(0, "root", "0") + bone_text(2, "arm", "0"), "", "", "Invalid bone id 2"},
      {"negative bone id", bone_text(-1, "root", "0"), "", "", "Invalid bone id -1"},
      {"repeated bone id", bone_text(0, "root", "0") + bone_text(0, "arm", "0"), "", "", "Duplicate bone id 0"},
      {"unknown parent", BONES, "<boneparent bone=\"arm\" parent=\"torso\"/>", "", "Bone torso does not exist"},
      {"unknown child", BONES, "<boneparent bone=\"leg\" parent=\"root\"/>", "", "Bone leg does not exist"},
      {"zero axis", bone_text(0, "root", "0", "0 0 0"), "", "",
       "RBTMatrix::from_axis_angle_translation: Can't rotate about a zero-length axis"},
      {"parent cycle", BONES, PARENTS + "<boneparent bone=\"root\" parent=\"hand\"/>", "",
       "Bone root is its own ancestor"},
      {"track for an unknown bone is ignored", BONES, PARENTS, animations(animation("a", "1", track("tail", 2))),
       "no exception"},
      {"no bones at all", "", "", "", "no exception"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The skeleton file goes through file_message, so messages that name the file compare against
    // "$path".
    EXPECT_EQ(file_message(skeleton_text(c.bones, c.parents, c.animations), "s.skeleton.xml",
                           [](const fs::path& path) { read_skeleton_file(path); }),
              c.message);
  }
  // A skeleton must hold a bones element, even though that element may be empty.
  EXPECT_EQ(test::message_of([] { read_skeleton_text("<skeleton></skeleton>"); }),
            "The element has no child named bones");
}

// load_model reads name.material, name.mesh.xml and name.skeleton.xml from the directory given.
TEST(LoadModelTest, ReadsTheThreeFilesAndChecksBoneIndices) {
  const test::TempDir dir;
  test::write_file(dir / "hinge.material", block("M", PLAIN_TECHNIQUE));
  test::write_file(dir / "hinge.mesh.xml", MeshText().text());
  test::write_file(dir / "hinge.skeleton.xml", skeleton_text(BONES, PARENTS, ""));
  const ModelPtr model = load_model(dir.path(), "hinge");
  EXPECT_EQ(model->mesh()->submeshes().size(), 1u);
  EXPECT_EQ(model->skeleton()->bone_hierarchy()->bone_count(), 3);

  // Bone indices of assignments must name bones of the skeleton.
  for (const std::string bone : {"3", "-1"}) {
    MeshText text;
    text.assignments = "<vertexboneassignment vertexindex=\"2\" boneindex=\"" + bone + "\" weight=\"1\"/>";
    test::write_file(dir / "hinge.mesh.xml", text.text());
    EXPECT_EQ(test::message_of([&] { load_model(dir.path(), "hinge"); }),
              "Invalid bone index " + bone + " for vertex 2 of submesh 0: the skeleton has 3 bones");
  }
  // A name that climbs out of the directory is refused. The message names the material file, which
  // is the first file load_model touches.
  EXPECT_EQ(test::message_of([&] { load_model(dir.path(), "../hinge"); }),
            "Resource name must not leave its directory: ../hinge.material");
  // A missing model is reported as its material script not opening, since that file is read first.
  EXPECT_EQ(test::message_of([&] { load_model(dir.path(), "gone"); }),
            "Could not open " + (dir / "gone.material").string() + " for reading");
}

} // namespace
} // namespace korv
