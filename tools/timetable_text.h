#pragma once

// The timetable as `check --timetable` prints it: a row per run between two
// timed stations, with its least running time and the margin the schedule
// leaves; and the options that set the train it is worked out for.

#include <string>

#include "compiler/compile.h"
#include "compiler/timetable.h"

namespace CLI {
class App;
}

namespace scenario {

// The table, every line ended by "\n".
std::string timetable_text(const Compilation& compilation, const TrainModel& train);

// --accel and --brake, into `train`.
void add_train_options(CLI::App& command, TrainModel& train);

}  // namespace scenario
