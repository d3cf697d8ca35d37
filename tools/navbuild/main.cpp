// navbuild: writes the nav file of an onion tree file, with a nav mesh, link graph and path table
// for every map whose bounds the definitions mark for navigation.
#include "tools/common/tool_frame.h"
#include "tools/navbuild/build_nav_file.h"

#include <string>
#include <vector>

int main(int argc, char* argv[]) {
  if (argc != 4) {
    korv::exit_with_usage("Usage: navbuild <input definitions specifier> <input onion tree> <output navmesh stem>");
  }
  return korv::run_tool([&] {
    const std::vector<std::string> args(argv, argv + argc);
    korv::build_nav_file(args[3], args[1], args[2]);
  });
}
