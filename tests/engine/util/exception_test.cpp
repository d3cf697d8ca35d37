#include "engine/util/exception.h"
#include "tests/support/message_of.h"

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

// Callers tell a missing file from other failures by its type (a level without its own loading
// picture), so each subclass is caught as itself or as the base, never as its sibling.
TEST(ExceptionTest, SubclassesAreCaughtAsThemselvesOrAsTheBase) {
  EXPECT_EQ(test::message_of<FileNotFoundException>([] { throw FileNotFoundException("x.png", ""); }),
            "File Not Found: x.png. ");
  EXPECT_EQ(test::message_of<Exception>([] { throw FileNotFoundException("x.png", ""); }), "File Not Found: x.png. ");
  EXPECT_EQ(test::message_of<Exception>([] { throw InvalidParameterException("bad"); }), "Invalid Parameter: bad");
  EXPECT_THROW(test::message_of<FileNotFoundException>([] { throw InvalidParameterException("bad"); }),
               InvalidParameterException);
}

} // namespace
} // namespace korv
