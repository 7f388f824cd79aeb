#!/usr/bin/env bash
# Times `scenario_tool import` on a 300 km line taken from an OSM extract of
# about 100 MB, with its heights from four GeoTIFF tiles of 30 m cells: the
# whole command, from reading the files to the line and train sources written
# and checked by the compile. The inputs are generated once
# (bench/write_import_inputs) into build/release/import_bench/. Prints each
# run's wall time and the median.
#
#   scripts/import_bench.sh            # 5 runs
#   RUNS=11 scripts/import_bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_deps.sh
runs=${RUNS:-5}
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 2 --target scenario_tool write_import_inputs >/dev/null

inputs=$(realpath -m "$build/import_bench")
if [ ! -f "$inputs/stations.txt" ]; then
  "$build/bench/write_import_inputs" "$inputs" >"$inputs.stations"
  mv "$inputs.stations" "$inputs/stations.txt"
fi
from=$(sed -n 1p "$inputs/stations.txt")
to=$(sed -n 2p "$inputs/stations.txt")
echo "extract: $(du -m "$inputs/line.osm.pbf" | cut -f1) MB; tiles: $(du -cm "$inputs"/ground_*.tif | tail -n 1 | cut -f1) MB"

times=()
for run in $(seq "$runs"); do
  start=$(date +%s.%N)
  "$build/tools/scenario_tool" import --osm "$inputs/line.osm.pbf" --from "$from" --to "$to" \
    --dem "$inputs"/ground_*.tif --line "$inputs/line.txt" --train "$inputs/train.txt" --force >/dev/null 2>"$inputs/messages.txt"
  end=$(date +%s.%N)
  times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')")
  printf 'run %d: %.2f s\n' "$run" "${times[-1]}"
done
printf '%s\n' "${times[@]}" | sort -n | awk '{t[NR] = $1} END {printf "median: %.2f s over %d runs\n", t[int((NR + 1) / 2)], NR}'
