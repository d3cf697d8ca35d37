// bspbuild: compiles render or collision polygons, optionally steered by hint polygons, into a
// BSP tree file.
#include "tools/bspbuild/build_bsp_file.h"
#include "tools/bspbuild/command_line.h"
#include "tools/common/geometry/tool_polygons.h"
#include "tools/common/tool_frame.h"

#include <string>
#include <vector>

namespace {

// Marked noreturn, so each caller may use it to end a branch.
[[noreturn]] void quit_with_usage() {
  korv::exit_with_usage("Usage: bspbuild {-r|-c} <input geometry> {<input hints>|nohints} <output tree> [-w<number>]");
}

} // namespace

int main(int argc, char* argv[]) {
  // Five arguments without a split weight, six with one; any other count quits before run_tool is
  // entered.
  if (argc != 5 && argc != 6) quit_with_usage();
  return korv::run_tool([&] {
    const std::vector<std::string> args(argv, argv + argc);
    // Default weight when no sixth argument is given; "-w10" gives 10, and anything the parser
    // refuses quits with the usage text.
    double splitWeight = 4.0;
    if (args.size() == 6) {
      const auto weight = korv::parse_split_weight_argument(args[5]);
      if (!weight) quit_with_usage();
      splitWeight = *weight;
    }
    const bool known = korv::with_polygon_type(args[1], [&](auto type) {
      // The call passes output, weight, hints and geometry, the reverse of the command-line order.
      korv::build_bsp_file<typename decltype(type)::type>(args[4], splitWeight, args[3], args[2]);
    });
    if (!known) quit_with_usage();
  });
}
