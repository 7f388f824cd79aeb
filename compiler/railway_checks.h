#pragma once

// The checks of the route as a whole, once both sources are read: what a
// record writes over an earlier one's, the line speed limits against the
// curves, the speed boards and the slowdowns, and the timetable against a
// train. Each analysis returns its findings; here, in one place, they become
// the warnings the author is told.

#include <cstdint>

#include "compiler/route_model.h"
#include "compiler/source_checks.h"
#include "compiler/speed_geometry.h"
#include "compiler/timetable.h"

namespace scenario {

// What the checks are held to: the train the timetable is run with, and how
// fast a curve may be run.
struct RailwaySettings {
  TrainModel train;
  CurveSpeedRule curves;
};

// Tells every finding about the records in `shared`. The timetable is held to
// the line only when `timetable_sound`: the train source was read whole, so
// that every cell has its speed limit.
void tell_railway_findings(SourceChecks& shared, const RouteModel& model, const RailwaySettings& settings,
                           bool timetable_sound);

// "09:59:00"
std::string clock_time(int64_t seconds);

}  // namespace scenario
