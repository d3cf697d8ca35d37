/*
 * Tests that open_output_file creates or truncates a file in text or binary mode and throws "Could
 * not open ... for writing" when its folder does not exist. Tests that finish_output_file throws
 * "Could not write ..." once writing to the stream has failed.
 */
#include "engine/io/output_file.h"

#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace korv {
namespace {

using test::message_of;

TEST(OutputFileTest, CreatesOrTruncatesAndReportsAFolderThatIsMissing) {
  test::TempDir dir;
  const std::string unwritable = (dir / "no-such-folder" / "out.txt").string();
  EXPECT_EQ(message_of([&] { open_output_file(unwritable); }), "Could not open " + unwritable + " for writing");
  EXPECT_EQ(message_of([&] { open_output_file(unwritable, std::ios::binary); }),
            "Could not open " + unwritable + " for writing");

  for (const std::ios::openmode mode : {std::ios::openmode(), std::ios::binary}) {
    const std::string written = (dir / "out.txt").string();
    // The old text is longer than "new\n", so any of it left behind would show that the file was
    // not truncated.
    test::write_file(written, "old text that is longer\n");
    {
      std::ofstream out = open_output_file(written, mode);
      out << "new\n";
      finish_output_file(out, written);
    }
    EXPECT_EQ(test::read_file(written), "new\n");
  }
}

TEST(OutputFileTest, FailedWriteIsReported) {
  // /dev/full accepts no data, so the 65536 bytes cannot be written. The failure must surface by
  // the time finish_output_file checks the stream.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  std::ofstream out = open_output_file("/dev/full", std::ios::binary);
  out << std::string(1 << 16, 'x');
  EXPECT_EQ(message_of([&] { finish_output_file(out, "/dev/full"); }), "Could not write /dev/full");
}

} // namespace
} // namespace korv
