#pragma once

// The line half of the source reading: the line source text into cells, the
// route plan and the table.

#include <cstdint>
#include <string_view>

#include "compiler/reading_context.h"
#include "compiler/route_model.h"

namespace scenario {

struct LineReading {
  bool read_train_source = false;        // false when the line half stopped on an error
  int32_t sign_floor = kSignFloorStart;  // table record the next sign board text would take
};

// Reads the line source into the context's model, whose records 85 and 86
// already hold the identity texts; the plan is compiled when `with_plan` is
// set, and finished however the reading ends. Failures are recorded and told
// through the context (error 15 still lets the train source be read); what the
// reader meets on the way is told to the author's line listener. Throws
// InputError, with the place of the record, on malformed input. Once the
// records are read, and before the last cells and the plan are completed, the
// context is told it is done with the line source.
LineReading read_line_source(std::string_view text, bool with_plan, ReadingContext& context);

}  // namespace scenario
