// Helpers of the tool tests: running a built tool program with
// its standard output and exit status.
#pragma once

#include "engine/util/exception.h"
#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace korv::test {

// What a tool program printed on standard output and its exit status.
struct ToolRun {
  std::string output;
  int status;
};

// Quotes a word for the shell.
inline std::string shell_quote(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Runs the program of the bin folder with the arguments in the folder given; standard error is
// discarded so that anything a tool wrongly writes there is missing from the output.
inline ToolRun run_tool_program(const std::string& program, const std::vector<std::string>& arguments,
                                const std::filesystem::path& workingDir) {
  std::string command = "cd " + shell_quote(workingDir.string()) + " && " + shell_quote((bin_dir() / program).string());
  for (const std::string& argument : arguments)
    command += " " + shell_quote(argument);
  command += " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("could not run " + program);
  std::string output;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    output.append(buffer, n);
  const int status = pclose(pipe);
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

} // namespace korv::test
