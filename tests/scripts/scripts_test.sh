#!/usr/bin/env bash
# The README's two commands, run against stand-ins for the programs they call (cmake, ctest,
# xvfb-run, clang-format, dpkg-query, nproc and the game), each of which records its arguments and
# the parallelism it was handed. Checks that every phase honours CMAKE_BUILD_PARALLEL_LEVEL and
# CTEST_PARALLEL_LEVEL (every core when unset), that scripts/test.sh names its phases in order, and
# that scripts/run.sh configures CMake only when its build folder needs it.
set -euo pipefail
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# A tree with one source file per layer and the scripts under test.
repo=$work/repo
mkdir -p "$repo/scripts" "$repo/tests"
cp "$scripts"/*.sh "$repo/scripts/"
touch "$repo/tests/lsan.supp"
for area in engine world game tools tests bench; do
  mkdir -p "$repo/$area/a"
  echo 'int f();' >"$repo/$area/a/f.h"
done

log=$work/calls.log
stubs=$work/bin
mkdir -p "$stubs"
stub() {
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$stubs/$1"
  chmod +x "$stubs/$1"
}
stub nproc 'echo 3'
stub dpkg-query "echo 'install ok installed'"
stub clang-format "n=0; for a; do [[ \$a == -* ]] || n=\$((n + 1)); done; echo \"clang-format \$n files\" >>'$log'"
stub xvfb-run 'while [[ $1 == -* ]]; do [[ $1 == -s ]] && shift; shift; done; exec "$@"'
# cmake: configuring writes the cache the way CMake does; building makes the game's stand-in.
stub cmake "echo \"cmake \$* | jobs=\${CMAKE_BUILD_PARALLEL_LEVEL-unset}\" >>'$log'
dir=''; args=(\"\$@\")
for ((i = 0; i < \$#; ++i)); do
  [[ \${args[i]} == -B ]] && dir=\${args[i+1]}
  [[ \${args[i]} == --build ]] && dir=\${args[i+1]}
done
if [[ \$1 == -S ]]; then
  mkdir -p \"\$dir\"
  for a in \"\$@\"; do
    case \$a in
      -DCMAKE_BUILD_TYPE=*) echo \"CMAKE_BUILD_TYPE:STRING=\${a#*=}\" ;;
      -DKORV_TESTS=*) echo \"KORV_TESTS:BOOL=\${a#*=}\" ;;
    esac
  done >\"\$dir/CMakeCache.txt\"
  touch \"\$dir/Makefile\"
else
  mkdir -p \"\$dir/bin\"
  printf '#!/usr/bin/env bash\necho korvane >>%s\n' '$log' >\"\$dir/bin/korvane\"
  chmod +x \"\$dir/bin/korvane\"
fi"
stub ctest "echo \"ctest \$* | jobs=\${CTEST_PARALLEL_LEVEL-unset}\" >>'$log'
[[ \$* == *-N* ]] && echo 'Total Tests: 4'
exit 0"

run() { # run <script> [VAR=value...]: runs the script with the stand-ins first on the PATH
  local script=$1
  shift
  : >"$log"
  (cd "$repo" && env -u CMAKE_BUILD_PARALLEL_LEVEL -u CTEST_PARALLEL_LEVEL PATH="$stubs:$PATH" "$@" \
    bash "scripts/$script" >"$work/out.log" 2>&1) && status=0 || status=$?
}

expect_jobs() { # expect_jobs <build jobs> <test jobs>: what every build and test run was handed
  local build_jobs=$1 test_jobs=$2
  grep -q '^cmake --build' "$log" || fail "no build ran"
  grep '^cmake --build' "$log" | grep -qv " | jobs=$build_jobs\$" && fail "a build took other than $build_jobs jobs"
  grep -E '^(cmake|ctest) .*(-j|--parallel)' "$log" && fail "a -j option overrides the variables"
  grep '^ctest' "$log" | grep -v -- ' -N ' | grep -qv " | jobs=$test_jobs\$" && fail "a test run took other than $test_jobs jobs"
  return 0
}

# test.sh: with the variables set, and with them unset (every core, as nproc says).
for case in "2 2 CMAKE_BUILD_PARALLEL_LEVEL=2 CTEST_PARALLEL_LEVEL=2" "3 3" "1 2 CMAKE_BUILD_PARALLEL_LEVEL=1 CTEST_PARALLEL_LEVEL=2"; do
  read -r build_jobs test_jobs vars <<<"$case"
  # shellcheck disable=SC2086
  run test.sh $vars
  [ $status -eq 0 ] || fail "test.sh ($case) ended with $status: $(cat "$work/out.log")"
  expect_jobs "$build_jobs" "$test_jobs"
  [ "$(grep -c '^ctest .* -L gl' "$log")" -eq 2 ] || fail "the GL tests did not run under Xvfb ($case)"
  grep -q '^clang-format 6 files$' "$log" || fail "the format check did not see the six files ($case)"
  headings=$(grep '^== ' "$work/out.log" | tr '\n' '|')
  expected="== Packages ==|== Formatting ($build_jobs jobs) ==|== Layers ==|== Build with sanitizers ($build_jobs jobs) ==|"
  expected+="== GL tests under Xvfb ($test_jobs jobs) ==|== Headless tests ($test_jobs jobs) ==|"
  [ "$headings" = "$expected" ] || fail "test.sh phases ($case): $headings"
  grep -qx '6 files checked: all formatted.' "$work/out.log" || fail "the format check gave no count ($case)"
done

# Values that are no number of jobs stop the command before anything runs.
for bad in "CMAKE_BUILD_PARALLEL_LEVEL=0" "CTEST_PARALLEL_LEVEL=two" "CMAKE_BUILD_PARALLEL_LEVEL=-1"; do
  run test.sh "$bad"
  [ $status -ne 0 ] || fail "test.sh accepted $bad"
  grep -q "must be a whole number of jobs" "$work/out.log" || fail "no message for $bad"
  [ -s "$log" ] && fail "something ran with $bad: $(cat "$log")"
done

# run.sh: the first start configures; later starts only build; a folder configured otherwise is
# configured again.
rm -rf "$repo/build"
for step in "configures" "builds only" "builds only"; do
  run run.sh CMAKE_BUILD_PARALLEL_LEVEL=2
  [ $status -eq 0 ] || fail "run.sh ended with $status: $(cat "$work/out.log")"
  configured=$(grep -c '^cmake -S' "$log" || true)
  [ "$step" = "configures" ] && [ "$configured" -ne 1 ] && fail "the first start did not configure"
  [ "$step" = "builds only" ] && [ "$configured" -ne 0 ] && fail "a later start configured again"
  grep -q '^cmake --build build/release | jobs=2$' "$log" || fail "run.sh did not build with 2 jobs"
  [ "$(tail -n 1 "$log")" = korvane ] || fail "run.sh did not start the game last"
done
for change in "s/KORV_TESTS:BOOL=OFF/KORV_TESTS:BOOL=ON/ CMakeCache.txt" "s/Release/Debug/ CMakeCache.txt" "d Makefile"; do
  read -r edit file <<<"$change"
  if [ "$edit" = d ]; then rm "$repo/build/release/$file"; else sed -i "$edit" "$repo/build/release/$file"; fi
  run run.sh
  grep -q '^cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKORV_TESTS=OFF' "$log" ||
    fail "a folder changed by '$change' was not configured again"
  grep -q '^cmake --build build/release | jobs=3$' "$log" || fail "run.sh did not default to every core"
done

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "The build and test commands passed every check."
