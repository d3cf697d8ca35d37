// brushsort: divides render brushes by brush function.
#include "tools/common/brushes/brush_sorting.h"
#include "tools/common/tool_frame.h"

#include <string>
#include <vector>

int main(int argc, char* argv[]) {
  // Six paths after the program name, one input brush file and five outputs, handed to
  // divide_brushes in usage order.
  if (argc != 7) {
    korv::exit_with_usage("Usage: brushsort <input brushes> <output normal brushes> <output collision brushes> "
                          "<output detail polygons> <output hint planes> <output special brushes>");
  }
  const std::vector<std::string> args(argv, argv + argc);
  // The value run_tool returns becomes the exit status.
  return korv::run_tool([&] { korv::divide_brushes(args[1], args[2], args[3], args[4], args[5], args[6]); });
}
