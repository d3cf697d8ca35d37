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

std::ofstream open_output_file(const std::string& name) {
  std::ofstream out(name, std::ios::out | std::ios::trunc);
  if (!out) throw Exception("Could not open " + name + " for writing");
  return out;
}

void finish_output_file(std::ofstream& out, const std::string& name) {
  out.flush();
  if (!out) throw Exception("Could not write " + name);
}

} // namespace korv
