#pragma once

// The train half of the source reading: profiles, stations, code points,
// signals and slowdowns.

#include <cstdint>
#include <string_view>

#include "compiler/reading_context.h"

namespace scenario {

// Reads the train source into the context's model, after the line half.
// `sign_floor` is the table record the next sign board text would take,
// which no station may reach. The context's build error record is as the line
// half left it (an error 15 carried in ends the reading at the first signal or
// slowdown); the train half records and tells its own failures through the
// context, a later one over an earlier, and tells what it meets on the way to
// the author's train listener. Returns what it read. Throws
// InputError, with the place of the record, on malformed input: the end of the
// text inside a record, a value beyond its width, a record off the route (a
// negative position, a board or stop point past the last cell). Once the
// records are read, and before the speed and adhesion rows run on to the
// last cells, the context is told it is done with the train source.
struct TrainReading {
  int32_t stations = 0;  // station records read
  // The records were read to the end of the text, and the speed limits and
  // adhesion run on to the last cells: no failure stopped the reading.
  bool read_whole = false;
};
TrainReading read_train_source(std::string_view text, int32_t sign_floor, ReadingContext& context);

}  // namespace scenario
