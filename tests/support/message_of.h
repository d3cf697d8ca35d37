// The message of the exception a piece of code throws, for tests that compare messages.
#pragma once

#include "engine/util/exception.h"

#include <string>

namespace korv::test {

// The message of the exception of type E that f throws (its cause, or the message of an exception
// type that has no cause), or "no exception" when f returns normally. An exception of another type
// is not caught, so a test that expects one type fails on another. Without E, any Exception counts.
template <typename E = Exception, typename F> std::string message_of(F&& f) {
  try {
    f();
  } catch (const E& e) {
    if constexpr (requires { e.cause(); }) {
      return e.cause();
    } else {
      return e.message();
    }
  }
  return "no exception";
}

} // namespace korv::test
