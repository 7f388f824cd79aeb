#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test:
#   1. a Release build with the unit tests, the end-to-end tests of the
#      shipped programs, the Linux window tests on a virtual display (Xvfb)
#      and one pass of each benchmark;
#   2. the Debian package made of that build, installed with apt-get, tried
#      and removed (scripts/deb_stage.sh);
#   3. an AddressSanitizer + UndefinedBehaviorSanitizer build with the same tests;
#   4. a clang build of the programs, the unit tests and the import's tests;
#   5. a short run of every fuzz target (scripts/fuzz.sh);
#   6. the Windows programs, cross-built with MinGW-w64: their tests under
#      wine, their files and messages held against the Linux programs', and
#      their zip (scripts/windows_stage.sh);
#   7. the editor extension: its grammar tests, its client against the
#      language server, and its package (scripts/vscode_extension.sh).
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
took() { echo "== $1 took $((SECONDS - stage_start)) s"; }
jobs=2  # the machine's two cores are shared

stage_start=$SECONDS
scripts/install_deps.sh
took "installing packages"

release() { cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DSCENARIO_WERROR=ON >/dev/null; }

if [ "$quick" -eq 1 ]; then
  stage_start=$SECONDS
  release
  cmake --build build/release --target unit_tests end_to_end_tests -j "$jobs"
  ctest --test-dir build/release -L 'unit|end_to_end' --output-on-failure -j "$jobs"
  took "release build with the unit and end-to-end tests"
  exit 0
fi

stage_start=$SECONDS
release
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"
build/release/bench/benchmarks --benchmark_min_time=0.001 >/dev/null
build/release/bench/lsp_benchmarks --benchmark_min_time=0.001 >/dev/null
took "release build and tests"

stage_start=$SECONDS
scripts/deb_stage.sh build/release
took "Debian package"

stage_start=$SECONDS
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DSCENARIO_SANITIZE=ON -DSCENARIO_WERROR=ON >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"
took "sanitizer build and tests"

stage_start=$SECONDS
CXX=clang++ cmake -S . -B build/clang -DCMAKE_BUILD_TYPE=Debug -DSCENARIO_WERROR=ON -DSCENARIO_BENCH=OFF >/dev/null
cmake --build build/clang --target scenario_builder scenario_tool unit_tests import_tests -j "$jobs"
ctest --test-dir build/clang -L unit --output-on-failure -j "$jobs"
took "clang build and unit tests"

stage_start=$SECONDS
scripts/fuzz.sh 20
took "fuzzing"

stage_start=$SECONDS
scripts/windows_stage.sh build/release/scenario_builder build/release/tools/scenario_tool
took "Windows stage"

stage_start=$SECONDS
scripts/vscode_extension.sh
took "editor extension"

echo "== every test passed in $((SECONDS - start)) s"
