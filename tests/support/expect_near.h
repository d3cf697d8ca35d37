// Component-wise closeness of vectors, for tests of computed positions and directions.
#pragma once

#include "engine/math/vector3.h"

#include <gtest/gtest.h>

#include <string>

namespace korv::test {

// Expects each component of actual within 1e-9 of expected; a failure names what was compared.
inline void expect_near(const Vector3d& actual, const Vector3d& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

} // namespace korv::test
