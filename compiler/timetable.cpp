#include "compiler/timetable.h"

#include <algorithm>
#include <cmath>

#include "compiler/train_placement.h"
#include "compiler/value_codecs.h"

namespace scenario {
namespace {

constexpr double kKmhPerMps = 3.6;

// The speed limit in m/s over each metre from `from_m` on: the cell's line
// speed limit, or the speed of a slowdown over it when that is lower.
std::vector<double> limits_mps(const RouteModel& model, int64_t from_m, size_t metres) {
  std::vector<int32_t> kmh(metres);
  for (size_t i = 0; i < metres; ++i) {
    const auto cell = static_cast<size_t>((from_m + static_cast<int64_t>(i)) / kCellLength);
    kmh[i] = cell < model.cells.size() ? speed_limit_kmh(model.cells[cell]) : 0;
  }
  const int64_t to_m = from_m + static_cast<int64_t>(metres);
  for (const SlowdownRow& slowdown : model.slowdowns) {
    const int64_t first = std::max<int64_t>(slowdown.start_m, from_m);
    const int64_t last = std::min<int64_t>(int64_t{slowdown.start_m} + slowdown.length_m, to_m);
    for (int64_t metre = first; metre < last; ++metre) {
      int32_t& limit = kmh[static_cast<size_t>(metre - from_m)];
      limit = std::min(limit, slowdown.speed_kmh);
    }
  }
  std::vector<double> limits(metres);
  for (size_t i = 0; i < metres; ++i) limits[i] = std::max(kmh[i], 0) / kKmhPerMps;
  return limits;
}

int32_t gradient_at(const RouteModel& model, int64_t metre) {
  const auto cell = static_cast<size_t>(metre / kCellLength);
  return cell < model.cells.size() ? gradient_per_mille(model.cells[cell]) : 0;
}

}  // namespace

int32_t stopping_place_m(const TableRecord& station) {
  if (const std::optional<int64_t> stop = station_stop_cell(station)) return static_cast<int32_t>(*stop * kCellLength);
  return station.position;
}

std::optional<std::vector<double>> least_times_s(const RouteModel& model, int32_t from_m, int32_t to_m,
                                                 const TrainModel& train) {
  const int64_t metres = std::max<int64_t>(int64_t{to_m} - from_m, 0);
  const auto n = static_cast<size_t>(metres);
  const std::vector<double> limit = limits_mps(model, from_m, n);  // over metre i, from from_m + i to the next
  if (std::any_of(limit.begin(), limit.end(), [](double mps) { return mps <= 0; })) return std::nullopt;
  const double least_pulling = std::min(kLeastRate, train.acceleration_mps2);
  const double least_braking = std::min(kLeastRate, train.braking_mps2);
  const auto pulling = [&](size_t i) {
    return std::max(train.acceleration_mps2 - gradient_pull_mps2(gradient_at(model, from_m + int64_t(i))),
                    least_pulling);
  };
  const auto braking = [&](size_t i) {
    return std::max(train.braking_mps2 + gradient_pull_mps2(gradient_at(model, from_m + int64_t(i))), least_braking);
  };
  // The fastest the train can be at the start of each metre, squared: no
  // faster than the limits on either side, than it can pull away from the
  // start, or than it can brake from for the stop at the end. Over a metre
  // the rate is steady, so the square of the speed changes by twice the rate.
  std::vector<double> squared(n + 1, 0.0);
  for (size_t i = 0; i < n; ++i) {
    const double here = i + 1 < n ? std::min(limit[i], limit[i + 1]) : 0;
    squared[i + 1] = std::min(here * here, squared[i] + 2 * pulling(i));
  }
  for (size_t i = n; i-- > 0;) squared[i] = std::min(squared[i], squared[i + 1] + 2 * braking(i));

  // With a steady rate over each metre, its mean speed is the mean of its ends.
  std::vector<double> times(n + 1, 0.0);
  double speed = 0;
  for (size_t i = 0; i < n; ++i) {
    const double next = std::sqrt(squared[i + 1]);
    const double ends = speed + next;
    // A single metre from rest to rest: half of it pulling away, half braking.
    const double metre_s = ends > 0 ? 2 / ends : 2 * std::sqrt(1 / std::min(pulling(i), braking(i)));
    times[i + 1] = times[i] + metre_s;
    speed = next;
  }
  return times;
}

std::vector<TimetableRun> timetable_runs(const RouteModel& model, int32_t stations, const TrainModel& train) {
  std::vector<TimedStation> timed;
  for (int32_t number = 1; number <= stations && number < kTableRecords; ++number) {
    const TableRecord& station = model.table[static_cast<size_t>(number)];
    if (station.time == 0) continue;
    const bool last = number == stations;
    TimedStation entry{number, station.time, last ? 0 : station.byte2, stopping_place_m(station), false};
    entry.stops = timed.empty() || last || entry.stop_s > 0;
    timed.push_back(entry);
  }

  std::vector<TimetableRun> runs;
  // The least times over each stretch from rest to rest, the timed stations run through on the way.
  size_t rest = 0;
  while (rest + 1 < timed.size()) {
    size_t next_rest = rest + 1;
    while (next_rest + 1 < timed.size() && !timed[next_rest].stops) ++next_rest;
    const int32_t from_m = timed[rest].place_m;
    const std::optional<std::vector<double>> times =
        least_times_s(model, from_m, std::max(from_m, timed[next_rest].place_m), train);
    const auto time_at = [&](const TimedStation& station) {
      const int64_t index = std::clamp<int64_t>(int64_t{station.place_m} - from_m, 0,
                                                static_cast<int64_t>(times->size()) - 1);
      return (*times)[static_cast<size_t>(index)];
    };
    for (size_t i = rest; i < next_rest; ++i) {
      TimetableRun run{timed[i], timed[i + 1], int64_t{timed[i + 1].time_s} - timed[i].time_s, std::nullopt};
      if (times) {
        // Rounded down, past the last bits a sum of many metres leaves.
        constexpr double kSumNoise = 1e-6;
        run.running_s =
            static_cast<int32_t>(std::floor(std::max(time_at(run.to) - time_at(run.from), 0.0) + kSumNoise));
      }
      runs.push_back(run);
    }
    rest = next_rest;
  }
  return runs;
}

std::vector<TimetableFinding> check_timetable(const std::vector<TimetableRun>& runs) {
  std::vector<TimetableFinding> findings;
  for (const TimetableRun& run : runs) {
    if (run.scheduled_s < 0) {
      findings.push_back({TimetableFinding::Kind::backwards, run});
    } else if (const std::optional<int64_t> margin = run.margin_s(); margin && *margin < 0) {
      findings.push_back({TimetableFinding::Kind::too_short, run});
    }
  }
  return findings;
}

}  // namespace scenario
