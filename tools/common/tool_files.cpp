#include "tools/common/tool_files.h"

#include "engine/util/exception.h"

#include <filesystem>

namespace korv {

std::ifstream open_input_file(const std::string& name) {
  // A folder opens as a stream on Linux and then fails on its first read, which would be reported
  // as a truncated file; it is refused here with the message of an unreadable file.
  std::error_code ignored;
  if (std::filesystem::is_directory(name, ignored)) throw Exception("Could not open " + name + " for reading");
  std::ifstream in(name);
  if (!in) throw Exception("Could not open " + name + " for reading");
  return in;
}

} // namespace korv
