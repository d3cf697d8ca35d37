// layerportals: writes the portals between the leaves of an onion tree file, with the maps each is open in.
#include "tools/common/geometry/tool_polygons.h"
#include "tools/common/portals/portal_files.h"
#include "tools/common/tool_frame.h"

#include <string>
#include <vector>

namespace {

const char* const USAGE = "Usage: layerportals {-r|-c} <input filename> <output filename>";

} // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) korv::exit_with_usage(USAGE);
  return korv::run_tool([&] {
    const std::vector<std::string> args(argv, argv + argc);
    if (args[1] == "-r") {
      korv::generate_onion_portal_file<korv::TexturedPolygon>(args[2], args[3]);
    } else if (args[1] == "-c") {
      korv::generate_onion_portal_file<korv::CollisionPolygon>(args[2], args[3]);
    } else {
      korv::exit_with_usage(USAGE);
    }
  });
}
