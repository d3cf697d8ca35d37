// growbrush: one expanded collision brush file per bounds of the game's definitions.
#include "tools/common/tool_frame.h"
#include "tools/growbrush/brush_expansion.h"

#include <string>
#include <vector>

int main(int argc, char* argv[]) {
  if (argc != 3) korv::exit_with_usage("Usage: growbrush <input definitions specifier> <input brushes>");
  const std::vector<std::string> args(argv, argv + argc);
  return korv::run_tool([&] { korv::expand_brush_file(args[1], args[2]); });
}
