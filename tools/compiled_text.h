#pragma once

// How the decoded compiled files read to an author: what stands in a cell,
// approach codes, the fields of a cell and of a table record by name with
// their values as shown, the names of the table records' roles, clock and
// kilometre texts. The packings themselves are the core's (value_codecs.h).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compiled_decoder.h"
#include "compiler/route_model.h"
#include "compiler/value_codecs.h"

namespace scenario {

// "approach 2 of 4 before a type-3 signal"; code 8k stands before a station
// stop and before a type-8 signal alike. Empty for 0.
std::string describe_approach(uint8_t code);

// What the table records are used for.
enum class RecordRole { cleared, station, board_text, km_reference, train, scenario, train_number, other };
std::string_view role_name(RecordRole role);

// "13:10:00" for seconds since midnight.
std::string clock_text(int64_t seconds);

// "137+350" for 137350 m.
std::string km_text(int64_t metres);

// The fields of a cell and of a table record by name, in file order.
struct CellField {
  std::string_view name;
  int32_t (*get)(const Cell&);
  // The raw value as an author reads it: "80 km/h", "-12 ‰".
  std::string (*show)(int32_t raw);
};
std::span<const CellField> cell_fields();

struct RecordField {
  std::string_view name;
  int32_t (*get)(const TableRecord&);
};
// The numeric fields; the text lies between flag and word 1.
std::span<const RecordField> record_number_fields();
// The field's name in a record of that role ("stop" for byte 2 of a station),
// and a raw value as shown there ("13:10:00" for a station's time).
std::string_view record_field_name(RecordRole role, std::string_view field);
std::string show_record_field(RecordRole role, std::string_view field, int32_t raw);

// What stands in a cell, by name, with its values decoded: "speed board: left
// 60/80/80 km/h, stripes 0". The table (when at hand) names stations and board
// texts; cell 1 carries the compiler's stamps.
std::string describe_marker(int32_t cell_index, const Cell& cell, const CompiledTable* table);

}  // namespace scenario
