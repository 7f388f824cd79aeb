#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each of them, sharing SECONDS
# (default 60) between them, two at a time (so in about half as long). Starts
# from the seeds in fuzz/corpus/ and the kept findings in fuzz/regressions/,
# with the keyword dictionary; what a run learns goes to build/fuzz/corpus/,
# never into the repository. Fails on any finding, which is left in
# build/fuzz/findings/ to be fixed and kept as a regression case
# (fuzz/regressions/TARGET/).
#
# With --build, the targets of a tree already configured with -DSCENARIO_FUZZ=ON
# (the test command's sanitizer build) are run instead of a build of their own,
# and its corpus/ and findings/ are that tree's.
#
#   scripts/fuzz.sh [--build DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/fuzz
configure=1
if [ "${1:-}" = "--build" ]; then
  build="${2:?usage: scripts/fuzz.sh [--build DIR] [SECONDS]}"
  configure=0
  shift 2
fi
total=${1:-60}
targets=(compile crew_sheet decoder field_reader gpx lsp osm_route)

scripts/install_deps.sh
if [ "$configure" -eq 1 ]; then
  CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCENARIO_FUZZ=ON \
    -DBUILD_TESTING=OFF -DSCENARIO_WERROR=ON >/dev/null
elif ! grep -q '^SCENARIO_FUZZ:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "scripts/fuzz.sh: $build is not a build configured with -DSCENARIO_FUZZ=ON" >&2
  exit 2
fi
cmake --build "$build" --target "${targets[@]/%/_fuzzer}" -j 2

share=$(( total / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1
mkdir -p "$build/findings"

# fuzz_target TARGET: runs one target for its share, and tells its statistics
# or its finding; fails on a finding.
fuzz_target() {
  local target=$1 corpus="$build/corpus/$1" log="$build/$1.log" dictionary=fuzz/sources.dict found=0
  mkdir -p "$corpus"
  echo "== $target: $share s"
  # The source formats' keywords, or a target's own dictionary where it has one.
  [ -f "fuzz/$target.dict" ] && dictionary="fuzz/$target.dict"
  if ! "$build/fuzz/${target}_fuzzer" -max_total_time="$share" -dict="$dictionary" -print_final_stats=1 \
      -artifact_prefix="$build/findings/$target-" "$corpus" "fuzz/corpus/$target" "fuzz/regressions/$target" \
      >"$log" 2>&1; then
    found=1
    echo "FINDING in $target (see $log; the input is in $build/findings/):"
    grep -E 'ERROR|SUMMARY|==[0-9]+==' "$log" | head -n 20 || true
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$log" || true
  grep -E '^#[0-9]+ +DONE' "$log" | tail -n 1 || true
  return "$found"
}

# Two targets at a time, one on each core; their reports in the targets' order.
status=0
for ((first = 0; first < ${#targets[@]}; first += 2)); do
  running=()
  for target in "${targets[@]:first:2}"; do
    fuzz_target "$target" >"$build/$target.report" &
    running+=($!)
  done
  for pid in "${running[@]}"; do wait "$pid" || status=1; done
  for target in "${targets[@]:first:2}"; do cat "$build/$target.report"; done
done
exit "$status"
