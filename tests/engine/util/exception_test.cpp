#include "engine/util/exception.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

TEST(ExceptionTest, MessagesOfEachType) {
  struct Case {
    Exception thrown;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {Exception("plain text"), "plain text"},
      {InvalidParameterException("A polygon must have at least 3 vertices"),
       "Invalid Parameter: A polygon must have at least 3 vertices"},
      {FileNotFoundException("a.png", ""), "File Not Found: a.png. "},
      {FileNotFoundException("b.bmp", "Try again"), "File Not Found: b.bmp. Try again"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.thrown.cause(), c.expected);
}

TEST(ExceptionTest, CaughtAsBaseAndCopiedKeepsMessage) {
  try {
    throw FileNotFoundException("x.png", "");
  } catch (const Exception& e) {
    const Exception copy = e;
    EXPECT_EQ(copy.cause(), "File Not Found: x.png. ");
    EXPECT_EQ(e.cause(), "File Not Found: x.png. ");
  }
  try {
    throw InvalidParameterException("bad");
  } catch (const FileNotFoundException&) {
    FAIL() << "caught as the wrong subclass";
  } catch (const Exception& e) {
    EXPECT_EQ(e.cause(), "Invalid Parameter: bad");
  }
}

} // namespace
} // namespace korv
