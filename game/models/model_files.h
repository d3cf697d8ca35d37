// Readers of a model's three files in the models folder: the material script "<name>.material",
// the mesh "<name>.mesh.xml" and the skeleton "<name>.skeleton.xml". Every length in the two XML
// files is scaled by 0.1.
#pragma once

#include "engine/math/vector3.h"
#include "engine/xml/xml_element.h"
#include "game/animation/skeleton.h"
#include "game/models/material.h"
#include "game/models/mesh.h"

#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace korv {

using MaterialMap = std::map<std::string, MaterialPtr>;

// One block of a material script: its name and the material of its first technique (empty when
// that technique has no pass). A block without any technique has hasTechnique false.
struct MaterialBlock {
  std::string name;
  bool hasTechnique = false;
  MaterialPtr material;
};

// Reads the model's three files from the directory (the game's models folder by default).
ModelPtr load_model(const std::string& name);
ModelPtr load_model(const std::filesystem::path& directory, const std::string& name);

// The materials of a script by name (the first block of a name wins). A block without a technique
// is skipped. Texture files are read from textureDirectory. Lines may end in "\r\n".
MaterialMap read_material_script(const std::filesystem::path& path, const std::filesystem::path& textureDirectory);

// The next block, or nothing at the end of the stream.
std::optional<MaterialBlock> read_material(std::istream& is, const std::filesystem::path& textureDirectory);
// After the line "technique": the material of its first pass, or empty without a pass.
MaterialPtr read_technique(std::istream& is, const std::filesystem::path& textureDirectory);
// After the line "pass": a texture material when it has a texture unit, else the default colour.
MaterialPtr read_pass(std::istream& is, const std::filesystem::path& textureDirectory);

// The mesh; a submesh whose material is missing (or has no pass) is drawn in white.
MeshPtr read_mesh_file(const std::filesystem::path& path, const MaterialMap& materials);

SkeletonPtr read_skeleton_file(const std::filesystem::path& path);

// The attributes "x", "y", "z" and "u", "v" as whole numbers.
Vector3d read_xyz_attributes(const XMLElement& element);
std::pair<double, double> read_uv_attributes(const XMLElement& element);

} // namespace korv
