// Helpers of the tool tests: running a built tool program with its standard output and exit
// status.
#pragma once

#include "tests/support/message_of.h"
#include "tests/support/process_runner.h"
#include "tests/support/test_paths.h"

#include <filesystem>
#include <string>
#include <vector>

namespace korv::test {

using ToolRun = ProgramRun;

// Runs the program of the bin folder with the arguments in the folder given; standard error is
// discarded so that anything a tool wrongly writes there is missing from the output. A tool still
// running after a minute is stopped and reported with status -1.
inline ToolRun run_tool_program(const std::string& program, const std::vector<std::string>& arguments,
                                const std::filesystem::path& workingDir) {
  std::vector<std::string> argv{(bin_dir() / program).string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return run_program(argv, workingDir, std::chrono::seconds(60));
}

} // namespace korv::test
