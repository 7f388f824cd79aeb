#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test:
#   1. a Release build with the unit tests, the end-to-end tests of the
#      shipped programs, the Linux window tests on a virtual display (Xvfb)
#      and one pass of each benchmark;
#   2. the Debian package made of that build, installed with apt-get, tried
#      and removed (scripts/deb_stage.sh);
#   3. the clang build: every program, test and fuzz target compiled by clang
#      with AddressSanitizer, UndefinedBehaviorSanitizer and the fuzzer's
#      coverage (one tree, build/asan, serves stages 3 to 5);
#   4. the sanitizer tests: stage 1's tests run in that build, with leak checks;
#   5. a short run of every fuzz target of that build (scripts/fuzz.sh);
#   6. the Windows programs, cross-built with MinGW-w64: their tests under
#      wine, their files and messages held against the Linux programs', and
#      their zip (scripts/windows_stage.sh);
#   7. the editor extension: its grammar tests, its client against the
#      language server, and its package (scripts/vscode_extension.sh).
# Stage 6 runs beside all the others, holding its programs against stage 1's
# once they are built; stage 7 needs stage 1's tool and runs beside stages 2 to 5.
# Every build here treats warnings as errors (SCENARIO_WERROR) and builds the
# targets its stage runs. Screenshots of the windows land in build/*/screenshots/.
#
#   scripts/test.sh          every stage, each one's time printed
#   scripts/test.sh --quick  stage 1's build with the unit and end-to-end tests only
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
case "${1:-}" in
  "") ;;
  --quick) quick=1 ;;
  *)
    echo "usage: scripts/test.sh [--quick]" >&2
    exit 2
    ;;
esac

start=$SECONDS
jobs=2  # the machine's two cores are shared
mkdir -p build

# cpu_of FILE: the CPU time (user + system) of the waited-for processes in the
# output of `times`, in whole seconds.
cpu_of() { awk 'NR == 2 { gsub(/[ms]/, " "); printf "%d", $1 * 60 + $2 + $3 * 60 + $4 }' "$1"; }

# stage NAME FUNCTION: runs the function in a shell of its own, which notes the
# CPU time of all it ran, and prints the stage's wall and CPU time.
stage() {
  local name=$1 started=$SECONDS
  (
    "$2"
    times >build/stage.times
  )
  echo "== $name took $((SECONDS - started)) s ($(cpu_of build/stage.times) CPU-s)"
}

# beside NAME COMMAND...: runs a stage in the background, its output in
# build/NAME.log and its wall and CPU time in build/NAME.took.
beside() {
  local name=$1
  shift
  (
    started=$SECONDS
    status=0
    "$@" || status=$?
    times >"build/$name.times"
    echo "$((SECONDS - started)) s ($(cpu_of "build/$name.times") CPU-s)" >"build/$name.took"
    exit "$status"
  ) >"build/$name.log" 2>&1 &
}
# A stage run beside the others is stopped with all it started when the
# command ends early.
kill_tree() {
  local child
  for child in $(pgrep -P "$1"); do kill_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
trap 'for pid in $(jobs -p); do kill_tree "$pid"; done' EXIT

stage "installing packages" scripts/install_deps.sh

configure_release() { cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DSCENARIO_WERROR=ON >/dev/null; }

if [ "$quick" -eq 1 ]; then
  quick_tests() {
    configure_release
    cmake --build build/release --target unit_tests end_to_end_tests -j "$jobs"
    ctest --test-dir build/release -L 'unit|end_to_end' --output-on-failure -j "$jobs"
  }
  stage "release build with the unit and end-to-end tests" quick_tests
  exit 0
fi

# The Windows stage builds and tests the Windows programs beside all the
# stages below; only holding them against the Linux programs waits for the
# Release build. Much of its time a core is idle (the wine prefix, the
# programs under wine), which the other stages then use.
rm -f build/release.ready
beside windows_stage scripts/windows_stage.sh --linux-ready build/release.ready \
  build/release/scenario_builder build/release/tools/scenario_tool
windows=$!

release_tests() {
  configure_release
  cmake --build build/release -j "$jobs"
  ctest --test-dir build/release --output-on-failure -j "$jobs"
  build/release/bench/benchmarks --benchmark_min_time=0.001 >/dev/null
  build/release/bench/lsp_benchmarks --benchmark_min_time=0.001 >/dev/null
}
stage "release build and tests" release_tests
touch build/release.ready

# The editor extension needs the Release tool, to test its client against the
# language server, and npm leaves a core idle much of its time.
beside editor_extension scripts/vscode_extension.sh
extension=$!

debian_package() { scripts/deb_stage.sh build/release; }
stage "Debian package" debian_package

# One clang tree for the sanitizers, clang's warnings and the fuzz targets:
# the libraries carry the fuzzer's coverage (only the fuzz targets link its
# main), at -O0 with line tables for the sanitizers' reports. At -O1 the tree
# took 345 CPU-s to build and its tests 59; at -O0, 221 and 79. Its 31
# programs, each some 60 MB with the sanitizers, link with lld: 0.4 s for the
# unit tests where the GNU linker takes 1.7 s.
clang_build() {
  CXX=clang++ cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -gline-tables-only" \
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
    -DSCENARIO_SANITIZE=ON -DSCENARIO_FUZZ=ON -DSCENARIO_WERROR=ON >/dev/null
  cmake --build build/asan -j "$jobs"
}
stage "clang build with the sanitizers and the fuzz targets" clang_build

sanitizer_tests() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"
}
stage "sanitizer tests" sanitizer_tests

fuzzing() { scripts/fuzz.sh --build build/asan 20; }
stage "fuzzing" fuzzing

failed=()
for name in windows_stage editor_extension; do
  pid=$windows
  [ "$name" = editor_extension ] && pid=$extension
  status=0
  wait "$pid" || status=$?
  cat "build/$name.log"
  echo "== ${name//_/ } took $(cat "build/$name.took"), beside the stages above"
  [ "$status" -eq 0 ] || failed+=("the ${name//_/ } ended with status $status")
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi

echo "== every test passed in $((SECONDS - start)) s"
