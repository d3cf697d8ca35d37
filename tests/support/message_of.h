// The message of the Exception a piece of code throws, for tests that compare messages.
#pragma once

#include "engine/util/exception.h"

#include <string>

namespace korv::test {

// The cause of the Exception f throws, or "no exception" when it returns normally.
template <typename F> std::string message_of(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.cause();
  }
  return "no exception";
}

} // namespace korv::test
