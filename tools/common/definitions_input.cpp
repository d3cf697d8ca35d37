/*
 * Gets the game's collision bounds in three steps. load_definitions_specifier reads the name of
 * the definitions file from the specifier file. definitions_file_path places that name in the
 * settings directory. load_bounds_definitions parses the resulting file as XML and hands its
 * bounds element to load_bounds.
 */
#include "tools/common/definitions_input.h"

#include "engine/defs/bounds_reader.h"
#include "engine/io/definitions_specifier_section.h"
#include "engine/util/resource_directories.h"
#include "engine/xml/xml_parser.h"
#include "tools/common/tool_files.h"

namespace korv {

std::string load_definitions_specifier(const std::string& specifierFilename) {
  std::ifstream is = open_input_file(specifierFilename);
  return load_definitions_specifier_section(is);
}

std::filesystem::path definitions_file_path(const std::string& definitionsFilename) {
  return join_resource_name(determine_settings_directory(), definitionsFilename);
}

std::shared_ptr<BoundsManager> load_bounds_definitions(const std::filesystem::path& definitionsPath) {
  // The whole document is parsed before the bounds element is looked up.
  XMLParser parser(std::make_shared<XMLLexer>(definitionsPath.string()));
  const std::shared_ptr<XMLElement> root = parser.parse();
  const std::shared_ptr<XMLElement> bounds =
      root->find_unique_child("definitions")->find_unique_child("objects")->find_unique_child("bounds");
  return load_bounds(*bounds);
}

} // namespace korv
