/*
 * Tests the shared tool frame: run_tool returns 0 and prints nothing when the work succeeds, and
 * turns any thrown value into one "Error: " line on standard output and exit status 1;
 * exit_with_usage prints its line bare and exits with 1; open_input_file names the path in its
 * failure message. Failing runs are checked in death-test children whose standard output is
 * redirected to a temporary file that is read back afterwards.
 */
#include "tools/common/tool_files.h"
#include "tools/common/tool_frame.h"

#include "tests/tools/support/tool_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <stdexcept>
#include <unistd.h>

namespace korv {
namespace {

using test::message_of;

// Runs the work through run_tool in a child process whose standard output goes to a file; returns
// what it printed. The child must end with status 1.
std::string output_of_failing_tool(const std::function<void()>& work) {
  test::TempDir dir;
  const std::string path = (dir / "out.txt").string();
  // In the child, status 3 marks a failed redirect and status 0 a run_tool that returned; both
  // fail the check for status 1. The empty pattern accepts any standard error output.
  EXPECT_EXIT(
      {
        if (!std::freopen(path.c_str(), "w", stdout)) std::_Exit(3);
        run_tool(work);
        std::_Exit(0);
      },
      testing::ExitedWithCode(1), "");
  return test::read_file(path);
}

TEST(ToolFrameTest, EveryFailureBecomesOneErrorLine) {
  struct Case {
    std::function<void()> work;
    std::string expected;
  };
  // Library exceptions report their what() text, the tool's own exceptions their message, with the
  // "Invalid Parameter: " prefix for invalid parameters, and a thrown non-exception value gets a
  // fixed line.
  const std::vector<Case> cases = {
      {[] { throw Exception("Could not open x for reading"); }, "Error: Could not open x for reading\n"},
      {[] { throw InvalidParameterException("Polygon doesn't straddle plane"); },
       "Error: Invalid Parameter: Polygon doesn't straddle plane\n"},
      {[] { throw std::runtime_error("a library failure"); }, "Error: a library failure\n"},
      {[] { throw std::bad_alloc(); }, "Error: std::bad_alloc\n"},
      {[] { throw 42; }, "Error: An unknown failure ended the tool\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(output_of_failing_tool(c.work), c.expected);
}

TEST(ToolFrameTest, SuccessReturnsZeroAndPrintsNothing) {
  // Success does not end the process, so output is captured in-process rather than in a child.
  testing::internal::CaptureStdout();
  bool ran = false;
  EXPECT_EQ(run_tool([&] { ran = true; }), 0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(ToolFrameTest, UsageLineEndsWithStatusOne) {
  test::TempDir dir;
  const std::string path = (dir / "out.txt").string();
  EXPECT_EXIT(
      {
        if (!std::freopen(path.c_str(), "w", stdout)) std::_Exit(3);
        exit_with_usage("Usage: tool <input>");
      },
      testing::ExitedWithCode(1), "");
  // The usage line is printed as given, without the "Error: " prefix.
  EXPECT_EQ(test::read_file(path), "Usage: tool <input>\n");
}

TEST(ToolFilesTest, OpeningMessages) {
  test::TempDir dir;
  const std::string missing = (dir / "missing.txt").string();
  EXPECT_EQ(message_of([&] { open_input_file(missing); }), "Could not open " + missing + " for reading");
  // A directory passed as input fails with the same message as a missing file.
  EXPECT_EQ(message_of([&] { open_input_file(dir.path().string()); }),
            "Could not open " + dir.path().string() + " for reading");
}

} // namespace
} // namespace korv
