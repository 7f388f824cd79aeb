#pragma once

// What each record of the two sources is and what its fields hold, for
// authors in an editor: a record by the enumerations of the keyword table
// (compiler/source_keywords.h, where its keywords are), its fields in the
// order the reader reads them, each with its unit, its range and where a
// position lands on the route.

#include <cstdint>
#include <span>
#include <string_view>

#include "compiler/source_keywords.h"

namespace scenario {

// Where the route position a field holds lands.
enum class Lands : uint8_t {
  nowhere,       // the field is not a route position
  on_route,      // a route position that no cell holds a marker for
  in_own_cell,   // the cell of the position: nearest-even(p / 50)
  in_next_cell,  // the cell after it, where boards and signals stand
};

struct FieldDescription {
  std::string_view name;
  std::string_view unit;  // "m", "km/h", "‰", "%", "s", or empty
  std::string_view range;
  Lands lands = Lands::nowhere;
  bool text = false;  // a text that runs to the next comma or line end, not a number
};

struct RecordDescription {
  std::string_view summary;  // what the record is
  std::span<const FieldDescription> fields;
};

const RecordDescription& description_of(LineGeneralRecord record);
const RecordDescription& description_of(LineBodyRecord record);
const RecordDescription& description_of(TrainRecord record);

}  // namespace scenario
