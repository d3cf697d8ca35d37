/*
 * Loads a model from three files in one directory: a material script of nested brace blocks read
 * line by line, then XML mesh and skeleton files. The materials are read first because each
 * submesh looks its material up by name; the Model constructor then checks the mesh's bone weights
 * against the skeleton. Vertex positions, bone positions and keyframe translations are multiplied
 * by LENGTH_SCALE, while normals, angles and texture coordinates are not. Malformed input throws
 * Exception; a missing material or an extra pass or technique is only reported on standard error.
 */
#include "game/models/model_files.h"

#include "engine/io/line_readers.h"
#include "engine/util/exception.h"
#include "engine/util/number_conversion.h"
#include "engine/util/resource_directories.h"
#include "engine/xml/xml_lexer.h"
#include "engine/xml/xml_parser.h"
#include "game/images/image_loading.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>

namespace korv {

namespace {

// Scales every length read from a file: a position x of 25 becomes 2.5.
const double LENGTH_SCALE = 0.1;

// Scripts saved with Windows line ends read like the others: one carriage return before the line
// feed is dropped.
void strip_carriage_return(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

void read_script_line(std::istream& is, std::string& line, const std::string& what) {
  read_line(is, line, what);
  strip_carriage_return(line);
}

void read_checked_script_line(std::istream& is, const std::string& expected) {
  std::string line;
  read_script_line(is, line, expected);
  // Once a final carriage return is dropped, the line must equal expected as read_line returns it,
  // or "Expected " + expected is thrown.
  if (line != expected) throw Exception("Expected " + expected);
}

template <typename T> T attribute_number(const XMLElement& element, const std::string& name) {
  // Every failed conversion gives the same message, whichever attribute it was.
  return to_number<T>(element.attribute(name), "An element attribute was not of the correct type");
}

std::shared_ptr<XMLElement> parse_xml_file(const std::filesystem::path& path) {
  return XMLParser(std::make_shared<XMLLexer>(path.string())).parse();
}

// Reads the trimmed lines of a block whose opening brace has been read, up to its closing brace,
// counting the braces of blocks nested in it; every other line goes to the handler, which may read
// on (a block of its own). The end of the file inside the block reads "Unexpected EOF whilst trying
// to read " + what.
void read_block_lines(std::istream& is, const std::string& what,
                      const std::function<void(const std::string& line)>& handle) {
  // The depth counts open braces, including the one already read. For the lines "{", "x", "}",
  // "}", only "x" reaches the handler, and the loop ends when the depth falls to 0.
  int depth = 1;
  std::string line;
  while (depth > 0) {
    read_trimmed_line(is, line, what);
    if (line == "{") {
      ++depth;
    } else if (line == "}") {
      --depth;
    } else {
      // Lines the handler reads itself never reach this loop, so a nested block that the handler
      // reads whole leaves the depth unchanged.
      handle(line);
    }
  }
}

} // namespace

Vector3d read_xyz_attributes(const XMLElement& element) {
  const double x = attribute_number<double>(element, "x");
  const double y = attribute_number<double>(element, "y");
  const double z = attribute_number<double>(element, "z");
  return Vector3d(x, y, z);
}

std::pair<double, double> read_uv_attributes(const XMLElement& element) {
  const double u = attribute_number<double>(element, "u");
  const double v = attribute_number<double>(element, "v");
  return {u, v};
}

// Material script ------------------------------------------------------------------------------

MaterialPtr read_pass(std::istream& is, const std::filesystem::path& textureDirectory) {
  read_checked_trimmed_line(is, "{");
  bool hasTexture = false;
  std::string textureFile;
  read_block_lines(is, "pass", [&](const std::string& line) {
    // Colour lines, option lines and the bare colour words are not read.
    if (line != "texture_unit") return;
    // With several texture units, each one overwrites textureFile, so the last unit's file is
    // used.
    hasTexture = true;
    read_checked_trimmed_line(is, "{");
    std::string texture;
    read_trimmed_line(is, texture, "texture");
    // The first eight characters must be "texture " with its space; "texture a.png" gives the file
    // name "a.png".
    if (texture.compare(0, 8, "texture ") != 0) throw Exception("Expected texture");
    textureFile = texture.substr(8);
    // A texture unit must hold only the texture line, since the next line has to be its closing
    // brace.
    read_checked_trimmed_line(is, "}");
  });
  // A pass without a texture unit becomes the grey default colour material.
  if (!hasTexture) return BasicMaterial::make_default();
  const Image24Ptr image = load_image24(join_resource_name(textureDirectory, textureFile).string());
  return std::make_shared<TextureMaterial>(make_image24_texture(image, false));
}

MaterialPtr read_technique(std::istream& is, const std::filesystem::path& textureDirectory) {
  read_checked_trimmed_line(is, "{");
  // A technique with no pass returns an empty pointer, which submesh_material later treats as a
  // missing material.
  MaterialPtr material;
  bool hasPass = false;
  read_block_lines(is, "technique", [&](const std::string& line) {
    if (line != "pass") return;
    MaterialPtr pass = read_pass(is, textureDirectory);
    if (!hasPass) {
      material = pass;
      hasPass = true;
    } else {
      // Extra passes are still read in full, so the brace count stays right; only the first pass
      // is used.
      std::cerr << "Ignoring extra passes for technique" << std::endl;
    }
  });
  return material;
}

std::optional<MaterialBlock> read_material(std::istream& is, const std::filesystem::path& textureDirectory) {
  std::string line;
  // End of file before a material line ends the script. A blank line between materials is not
  // skipped; it fails the prefix check below.
  if (!std::getline(is, line)) return std::nullopt;
  strip_carriage_return(line);
  // The line must start with "material " including the space, and the rest of the line is the
  // name.
  if (line.compare(0, 9, "material ") != 0) throw Exception("Expected material");
  MaterialBlock block;
  block.name = line.substr(9);
  read_checked_script_line(is, "{");
  read_block_lines(is, "material", [&](const std::string& inner) {
    if (inner != "technique") return;
    MaterialPtr material = read_technique(is, textureDirectory);
    // Only the first technique is kept; later ones are read to keep the brace count right and then
    // reported.
    if (!block.hasTechnique) {
      block.material = material;
      block.hasTechnique = true;
    } else {
      std::cerr << "Ignoring extra techniques for material " << block.name << std::endl;
    }
  });
  return block;
}

MaterialMap read_material_script(const std::filesystem::path& path, const std::filesystem::path& textureDirectory) {
  std::ifstream is(path);
  if (!is) throw Exception("Could not open " + path.string() + " for reading");
  MaterialMap materials;
  // read_material returns nullopt only at end of file, so every material in the script is read
  // before the map is returned.
  while (const std::optional<MaterialBlock> block = read_material(is, textureDirectory)) {
    // A material with no technique is left out of the map, so its submeshes get the white missing
    // material.
    if (block->hasTechnique) materials.emplace(block->name, block->material);
  }
  return materials;
}

// Mesh file ------------------------------------------------------------------------------------

namespace {

MaterialPtr submesh_material(const std::string& name, const MaterialMap& materials) {
  const auto it = materials.find(name);
  // A technique without a pass left its material empty: draw it as a missing one.
  if (it != materials.end() && it->second) return it->second;
  std::cerr << "Missing material: " << name << std::endl;
  return BasicMaterial::make_missing();
}

// Skinning divides by the sum of a vertex's weights, taken in file order; a sum that overflows
// would turn the vertex's position into NaN.
void check_weight_sums(const std::vector<MeshVertex>& vertices, std::size_t submeshIndex,
                       const std::filesystem::path& path) {
  for (std::size_t v = 0; v < vertices.size(); ++v) {
    // Summed in file order, the same order in which skin adds the weights.
    double total = 0;
    for (const BoneWeight& w : vertices[v].weights)
      total += w.weight;
    if (!std::isfinite(total)) {
      throw Exception("The bone weights of vertex " + std::to_string(v) + " of submesh " +
                      std::to_string(submeshIndex) + " in " + path.string() + " do not sum to a finite number");
    }
  }
}

SubmeshPtr read_submesh(const XMLElement& submesh, std::size_t submeshIndex, const MaterialMap& materials,
                        const std::filesystem::path& path) {
  const std::string materialName = submesh.attribute("material");
  const MaterialPtr material = submesh_material(materialName, materials);

  // Each face gives three indices, v1, v2 and v3; the Submesh constructor checks that they lie
  // among the vertices.
  const auto faces = submesh.find_unique_child("faces")->find_children("face");
  std::vector<unsigned int> indices;
  indices.reserve(3 * faces.size());
  for (const auto& face : faces) {
    for (const char* corner : {"v1", "v2", "v3"})
      indices.push_back(attribute_number<unsigned int>(*face, corner));
  }

  const auto buffer = submesh.find_unique_child("geometry")->find_unique_child("vertexbuffer");
  // Both flags must be exactly "true"; a missing attribute counts as false.
  const bool hasPositions = buffer->has_attribute("positions") && buffer->attribute("positions") == "true";
  const bool hasNormals = buffer->has_attribute("normals") && buffer->attribute("normals") == "true";
  if (!hasPositions || !hasNormals) {
    throw Exception("Both vertex positions and normals are required to be present - did you make sure to export them?");
  }
  const auto vertexElements = buffer->find_children("vertex");
  std::vector<MeshVertex> vertices;
  vertices.reserve(vertexElements.size());
  for (const auto& element : vertexElements) {
    MeshVertex vertex;
    // Only the position is scaled; the normal is kept as read.
    vertex.position = read_xyz_attributes(*element->find_unique_child("position")) * LENGTH_SCALE;
    vertex.normal = read_xyz_attributes(*element->find_unique_child("normal"));
    vertices.push_back(vertex);
  }
  std::vector<std::pair<double, double>> textureCoordinates;
  // Coordinates are read only when the flag is exactly "1", as one texcoord per vertex; any other
  // value leaves the list empty.
  if (buffer->has_attribute("texture_coords") && buffer->attribute("texture_coords") == "1") {
    for (const auto& element : vertexElements) {
      textureCoordinates.push_back(read_uv_attributes(*element->find_unique_child("texcoord")));
    }
  }
  // Checked here so that the message names the material; an empty vertex list passes, because the
  // constructor's one-pair-per-vertex check then holds with zero pairs.
  if (material->uses_texture() && textureCoordinates.empty() && !vertices.empty()) {
    throw Exception("Material " + materialName + " uses a texture, but its submesh has no texture coordinates");
  }

  const auto assignments = submesh.find_unique_child("boneassignments")->find_children("vertexboneassignment");
  // Weights are appended to their vertex in file order. Bone indices are not checked here; the
  // Model constructor checks them against the skeleton.
  for (std::size_t i = 0; i < assignments.size(); ++i) {
    const XMLElement& assignment = *assignments[i];
    const int vertex = attribute_number<int>(assignment, "vertexindex");
    // The message gives the assignment's position among the assignments, not the vertex index it
    // names.
    if (vertex < 0 || vertex >= static_cast<int>(vertices.size())) {
      throw Exception("Invalid vertex index in bone assignment " + std::to_string(i));
    }
    const int bone = attribute_number<int>(assignment, "boneindex");
    const double weight = attribute_number<double>(assignment, "weight");
    vertices[vertex].weights.push_back(BoneWeight{bone, weight});
  }
  check_weight_sums(vertices, submeshIndex, path);
  return std::make_shared<Submesh>(material, indices, vertices, textureCoordinates);
}

} // namespace

MeshPtr read_mesh_file(const std::filesystem::path& path, const MaterialMap& materials) {
  const auto root = parse_xml_file(path);
  const auto mesh = root->find_unique_child("mesh");
  std::vector<SubmeshPtr> submeshes;
  for (const auto& submesh : mesh->find_unique_child("submeshes")->find_children("submesh")) {
    // submeshes.size() before the push is this submesh's index, as used in weight-sum messages.
    submeshes.push_back(read_submesh(*submesh, submeshes.size(), materials, path));
  }
  return std::make_shared<Mesh>(submeshes);
}

// Skeleton file --------------------------------------------------------------------------------

namespace {

// The axis of a "rotation" or "rotate" element. An axis whose squared length overflows cannot be
// normalised and would give no rotation at all; owner names the bone or keyframe in the message.
Vector3d read_rotation_axis(const XMLElement& rotation, const std::function<std::string()>& owner,
                            const std::filesystem::path& path) {
  const Vector3d axis = read_xyz_attributes(*rotation.find_unique_child("axis"));
  // The squared length is formed in doubles, so an axis component of 1e200 squares to 1e400 and
  // overflows to infinity, which this check refuses.
  if (!std::isfinite(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z)) {
    throw Exception("The rotation axis of " + owner() + " in " + path.string() + " is too long to normalise");
  }
  return axis;
}

BoneHierarchyPtr read_bones(const XMLElement& skeleton, const std::filesystem::path& path) {
  const auto boneElements = skeleton.find_unique_child("bones")->find_children("bone");
  // Sized by the number of bone elements, so the ids must fill exactly these slots.
  std::vector<BonePtr> table(boneElements.size());
  for (const auto& element : boneElements) {
    const int id = attribute_number<int>(*element, "id");
    const std::string name = element->attribute("name");
    const Vector3d position = read_xyz_attributes(*element->find_unique_child("position")) * LENGTH_SCALE;
    const auto rotation = element->find_unique_child("rotation");
    const double angle = attribute_number<double>(*rotation, "angle");
    // The owner text is built only if the axis check throws.
    const Vector3d axis = read_rotation_axis(
        *rotation, [&] { return "bone " + name; }, path);
    // Ids must number the bones 0 … n − 1, each once.
    if (id < 0 || id >= static_cast<int>(table.size())) throw Exception("Invalid bone id " + std::to_string(id));
    if (table[id]) throw Exception("Duplicate bone id " + std::to_string(id));
    table[id] = std::make_shared<Bone>(name, position, axis, angle);
  }
  // There are n elements, each with an id in 0 … n − 1 and no id repeated, so every slot of the
  // table is filled here.
  auto hierarchy = std::make_shared<BoneHierarchy>(table);
  for (const auto& link : skeleton.find_unique_child("bonehierarchy")->find_children("boneparent")) {
    // Parents are linked only after every bone exists, so a link may name a bone that appears
    // later in the file.
    const BonePtr& child = hierarchy->bone(link->attribute("bone"));
    const BonePtr& parent = hierarchy->bone(link->attribute("parent"));
    child->set_parent(parent);
  }
  return hierarchy;
}

// The animation's name and the animation.
std::pair<std::string, AnimationPtr> read_animation(const XMLElement& animation, const BoneHierarchy& hierarchy,
                                                    const std::filesystem::path& path) {
  // Keyed by bone name; for a bone with two tracks, emplace keeps the first track's matrices, but
  // the second track is still read.
  std::map<std::string, std::vector<RBTMatrixPtr>> tracks;
  std::size_t keyframeCount = 0;
  for (const auto& track : animation.find_unique_child("tracks")->find_children("track")) {
    const std::string bone = track->attribute("bone");
    const auto keyframes = track->find_unique_child("keyframes")->find_children("keyframe");
    // Overwritten by each track, so the check below compares every kept track with the last one
    // read: tracks of 3, 3 and 4 keyframes throw "Bad track length".
    keyframeCount = keyframes.size();
    std::vector<RBTMatrixPtr> matrices;
    matrices.reserve(keyframes.size());
    for (std::size_t k = 0; k < keyframes.size(); ++k) {
      const XMLElement& keyframe = *keyframes[k];
      const Vector3d translation = read_xyz_attributes(*keyframe.find_unique_child("translate")) * LENGTH_SCALE;
      const auto rotate = keyframe.find_unique_child("rotate");
      const double angle = attribute_number<double>(*rotate, "angle");
      // The animation's name is read after its tracks; a message may need it sooner.
      const auto owner = [&] {
        return "keyframe " + std::to_string(k) + " of bone " + bone + " in animation " + animation.attribute("name");
      };
      const Vector3d axis = read_rotation_axis(*rotate, owner, path);
      matrices.push_back(RBTMatrix::from_axis_angle_translation(axis, angle, translation));
    }
    tracks.emplace(bone, std::move(matrices));
  }
  for (const auto& [bone, matrices] : tracks) {
    if (matrices.size() != keyframeCount) throw Exception("Bad track length");
  }
  std::vector<PosePtr> poses;
  // An animation with no tracks has a keyframe count of 0 and so gets no poses.
  for (std::size_t k = 0; k < keyframeCount; ++k) {
    auto pose = std::make_shared<Pose>();
    // Each pose holds one matrix per bone in hierarchy order; a bone with no track gets the
    // identity in every keyframe, and a track whose name matches no bone is never used.
    for (const BonePtr& bone : hierarchy.bones()) {
      const auto track = tracks.find(bone->name());
      pose->matrices.push_back(track != tracks.end() ? track->second[k] : RBTMatrix::identity());
    }
    poses.push_back(pose);
  }
  const std::string name = animation.attribute("name");
  const double length = attribute_number<double>(animation, "length");
  return {name, std::make_shared<Animation>(length, poses)};
}

} // namespace

SkeletonPtr read_skeleton_file(const std::filesystem::path& path) {
  const auto root = parse_xml_file(path);
  const auto skeleton = root->find_unique_child("skeleton");
  const BoneHierarchyPtr hierarchy = read_bones(*skeleton, path);
  std::map<std::string, AnimationPtr> animations;
  // The animations element is optional; insert keeps the first of two animations with the same
  // name.
  if (skeleton->has_child("animations")) {
    for (const auto& animation : skeleton->find_unique_child("animations")->find_children("animation")) {
      animations.insert(read_animation(*animation, *hierarchy, path));
    }
  }
  return std::make_shared<Skeleton>(hierarchy, animations);
}

// The whole model -------------------------------------------------------------------------------

ModelPtr load_model(const std::filesystem::path& directory, const std::string& name) {
  // The model's directory also serves as the texture directory for the material script.
  const MaterialMap materials = read_material_script(join_resource_name(directory, name + ".material"), directory);
  const MeshPtr mesh = read_mesh_file(join_resource_name(directory, name + ".mesh.xml"), materials);
  const SkeletonPtr skeleton = read_skeleton_file(join_resource_name(directory, name + ".skeleton.xml"));
  return std::make_shared<Model>(mesh, skeleton);
}

// Uses the models directory that determine_models_directory returns.
ModelPtr load_model(const std::string& name) { return load_model(determine_models_directory(), name); }

} // namespace korv
