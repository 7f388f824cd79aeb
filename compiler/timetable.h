#pragma once

// The timetable against the line: times that go backwards along the route,
// and runs scheduled shorter than a train could make them. The least running
// time comes from a simple train: it pulls away and brakes at steady rates,
// less or more as the gradient pulls it back or on, and runs at the line
// speed limit of each cell, or a slowdown's speed through it, in between.
// The train is taken as a point, with no length to clear a limit with.

#include <cstdint>
#include <optional>
#include <vector>

#include "compiler/route_model.h"

namespace scenario {

struct TrainModel {
  double acceleration_mps2 = 0.5;  // on level track
  double braking_mps2 = 0.6;       // on level track
};

inline constexpr double kGravity = 9.81;  // m/s²
// No gradient takes a rate below this (or below the train's own rate, when that is lower).
inline constexpr double kLeastRate = 0.05;  // m/s²

// The pull along the track of a gradient, in m/s²: g × per mille / 1000, up the grade positive.
inline double gradient_pull_mps2(int32_t per_mille) { return kGravity * per_mille / 1000.0; }

// Where the train stands when it stops at a station: the start of its stop
// point's cell, or the station's position for the kinds without one.
int32_t stopping_place_m(const TableRecord& station);

// A station with a time, in route order.
struct TimedStation {
  int32_t number = 0;
  int32_t time_s = 0;   // seconds since midnight: the departure, at the last station the arrival
  int32_t stop_s = 0;   // how long the train stands there; 0 where it runs through
  int32_t place_m = 0;  // where it stops, or is passed
  bool stops = false;   // the train comes to rest there (see timetable_runs)

  bool operator==(const TimedStation&) const = default;
};

// From one timed station to the next.
struct TimetableRun {
  TimedStation from;
  TimedStation to;
  int64_t scheduled_s = 0;  // the time of `to` less the time of `from`
  // The least running time in whole seconds, rounded down; none when a
  // speed limit of 0 km/h lies on the way.
  std::optional<int32_t> running_s;

  // What the schedule leaves over the running time and the stop at `to`.
  std::optional<int64_t> margin_s() const {
    if (!running_s) return std::nullopt;
    return scheduled_s - *running_s - to.stop_s;
  }
  bool operator==(const TimetableRun&) const = default;
};

// The runs between each two timed stations (a time not 0:00:00) among
// stations 1 to `stations`, in route order. The train starts from rest at
// the first timed station, comes to rest at every timed station with a stop
// time and at the last station, and runs through the others (timed or not)
// without stopping. The time of the last station is its arrival, so its stop
// time is not counted.
std::vector<TimetableRun> timetable_runs(const RouteModel& model, int32_t stations, const TrainModel& train);

// The least time, in seconds, from rest at `from_m` to rest at `to_m` and the
// time it takes to each metre on the way (index 0 at `from_m`); none when a
// speed limit of 0 lies on the way.
std::optional<std::vector<double>> least_times_s(const RouteModel& model, int32_t from_m, int32_t to_m,
                                                 const TrainModel& train);

struct TimetableFinding {
  enum class Kind : uint8_t {
    backwards,  // `to` is timed before `from`
    too_short,  // the schedule leaves less than the running time and the stop
  };
  Kind kind = Kind::backwards;
  TimetableRun run;

  bool operator==(const TimetableFinding&) const = default;
};

std::vector<TimetableFinding> check_timetable(const std::vector<TimetableRun>& runs);

}  // namespace scenario
