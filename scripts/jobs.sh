# Sourced by the build and test scripts: how many jobs each phase runs side by side. CMake and
# CTest read these two variables themselves; unset, they default to every core.
#   CMAKE_BUILD_PARALLEL_LEVEL  the build and the format check
#   CTEST_PARALLEL_LEVEL        the tests
for name in CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL; do
  value=${!name:-$(nproc)}
  if ! [[ $value =~ ^[1-9][0-9]*$ ]]; then
    echo "$name must be a whole number of jobs above 0, not '$value'" >&2
    exit 2
  fi
  export "$name=$value"
done
unset name value
