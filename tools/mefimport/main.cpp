// mefimport: an editor map to render brushes, a definitions specifier and lights.
#include "tools/common/tool_frame.h"
#include "tools/mefimport/mef_import.h"

#include <string>
#include <vector>

int main(int argc, char* argv[]) {
  if (argc != 6) {
    korv::exit_with_usage("Usage: mefimport <input MEF> <output brushes> <output definitions specifier> <output "
                          "objects> <output lights>");
  }
  const std::vector<std::string> args(argv, argv + argc);
  // The objects output is required on the command line but never written.
  return korv::run_tool([&] { korv::convert_mef_file(args[3], args[5], args[1], args[2]); });
}
