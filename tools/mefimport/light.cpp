/*
 * Writes a list of lights as a text "Lights" section, either to a stream or to a new file.
 * save_lights opens the file, hands the stream to write_lights and then finishes the file.
 */
#include "tools/mefimport/light.h"

#include "tools/common/tool_files.h"

namespace korv {

void write_lights(std::ostream& os, const std::vector<Light>& lights) {
  // The count goes before the entries, so a reader knows how many light lines follow the opening
  // brace.
  os << "Lights\n{\n" << lights.size() << '\n';
  for (const Light& light : lights) {
    os << light.position << " [ " << light.colour.r << ' ' << light.colour.g << ' ' << light.colour.b << " ] "
       << light.falloffRadius << '\n';
  }
  os << "}\n";
}

void save_lights(const std::string& filename, const std::vector<Light>& lights) {
  std::ofstream os = open_output_file(filename);
  write_lights(os, lights);
  finish_output_file(os, filename);
}

} // namespace korv
