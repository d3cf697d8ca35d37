// colbrush: render brushes to collision brushes, in the layout without brush functions.
#include "tools/common/brushes/brush_sorting.h"
#include "tools/common/tool_frame.h"

#include <string>
#include <vector>

int main(int argc, char* argv[]) {
  if (argc != 3) korv::exit_with_usage("Usage: colbrush <input filename> <output filename>");
  const std::vector<std::string> args(argv, argv + argc);
  return korv::run_tool([&] { korv::convert_brush_file(args[1], args[2]); });
}
