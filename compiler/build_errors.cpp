/*
 * Keeps one table that pairs each build error code with its text for a person and with whether the
 * error carries a route position, and answers lookups by number from it. build_error_meaning and
 * build_error_has_position both search the table through entry_of, and describe_build_error joins
 * their two answers into one line. A number with no row gives "unknown build error" and no
 * position.
 */
#include "compiler/build_errors.h"

#include <array>
#include <string>

#include "compiler/source_keywords.h"

namespace scenario {
namespace {

// One row of the table: the code, its text, and whether describe_build_error adds the position in
// metres.
struct ErrorEntry {
  BuildErrorCode code;
  std::string meaning;
  bool has_position;  // where on the route the failure lies is part of the record
};

// Built once, on first use: one meaning names a section header of the keyword table.
const auto& errors() {
  // Some codes share one text (3 and 4, and 11 to 13), so the text alone does not tell which code
  // it was; the numbers 14, 23 and 26 to 100 have no row here.
  static const std::array kErrors = {
      ErrorEntry{BuildErrorCode::none, "no error", false},
      ErrorEntry{BuildErrorCode::route_too_long, "route length above 1000000 m", false},
      ErrorEntry{BuildErrorCode::km_reference_not_multiple_of_50,
                 "a kilometre reference position or value not a multiple of 50", false},
      ErrorEntry{BuildErrorCode::repetition_start_not_multiple_of_50, "a signal repetition value not a multiple of 50",
                 false},
      ErrorEntry{BuildErrorCode::repetition_end_not_multiple_of_50, "a signal repetition value not a multiple of 50",
                 false},
      ErrorEntry{BuildErrorCode::repetition_without_code_system, "signal repetition keyword names no code system",
                 false},
      ErrorEntry{BuildErrorCode::sign_board_cell_taken, "sign board cell not free", true},
      ErrorEntry{BuildErrorCode::code_point_cell_taken, "code point record on a cell that is not free", true},
      ErrorEntry{BuildErrorCode::station_position_not_multiple_of_50, "station position not a multiple of 50", true},
      ErrorEntry{BuildErrorCode::station_length_not_multiple_of_100, "station length not a multiple of 100", true},
      ErrorEntry{BuildErrorCode::too_many_stations, "more stations than the table holds below the sign board texts",
                 false},
      ErrorEntry{BuildErrorCode::no_code_point_before_signal, "no free cell for a derived code point", true},
      ErrorEntry{BuildErrorCode::no_code_point_before_slowdown, "no free cell for a derived code point", true},
      ErrorEntry{BuildErrorCode::no_code_point_along_slowdown, "no free cell for a derived code point", true},
      ErrorEntry{BuildErrorCode::beyond_cell_array, "a record position beyond the cell array", true},
      ErrorEntry{BuildErrorCode::signal_cell_taken, "signal cell not free", true},
      ErrorEntry{BuildErrorCode::warning_board_cell_taken, "slowdown warning cell not free", true},
      ErrorEntry{BuildErrorCode::start_board_cell_taken, "slowdown start cell not free", true},
      ErrorEntry{BuildErrorCode::end_board_cell_taken, "slowdown end cell not free", true},
      ErrorEntry{BuildErrorCode::orientation_board_cell_taken, "a slowdown orientation board cell not free", true},
      ErrorEntry{BuildErrorCode::speed_board_cell_taken, "speed-limit indicator board cell not free", true},
      ErrorEntry{BuildErrorCode::station_too_close, "station too close to the previous one", true},
      ErrorEntry{BuildErrorCode::stop_point_too_early, "station stop point at cell 1 or before", false},
      ErrorEntry{BuildErrorCode::read_failure, "run-time failure while reading a source file", false},
      ErrorEntry{BuildErrorCode::line_source_missing, "line source file missing", false},
      ErrorEntry{BuildErrorCode::no_general_section,
                 "no \"" + std::string(kGeneralHeader) + "\" in the line source file", false},
      ErrorEntry{BuildErrorCode::curve_without_class_or_plan_too_long,
                 "curve keyword without a class digit, or the route plan too long", false},
      ErrorEntry{BuildErrorCode::stamp_slot_used, "the sources set a slot the compiler stamps", false},
      ErrorEntry{BuildErrorCode::identity_code_slot_used, "the sources set a slot of the identity codes", false},
  };
  return kErrors;
}

// Linear scan that compares the numbers and returns the first matching row, or null when no row
// matches (14 gives null). The pointer stays valid because the table is a function-local static.
const ErrorEntry* entry_of(int32_t number) {
  for (const ErrorEntry& entry : errors()) {
    if (number_of(entry.code) == number) return &entry;
  }
  return nullptr;
}

}  // namespace

// The view points into the static table or into a string literal, so it stays valid after the call
// returns; 22 gives "station too close to the previous one".
std::string_view build_error_meaning(int32_t number) {
  const ErrorEntry* entry = entry_of(number);
  return entry != nullptr ? std::string_view(entry->meaning) : std::string_view("unknown build error");
}

// A code without a row counts as one without a position, so nothing is added to its line.
bool build_error_has_position(BuildErrorCode code) {
  const ErrorEntry* entry = entry_of(number_of(code));
  return entry != nullptr && entry->has_position;
}

// Example: station_too_close at 1200 gives "build error 22: station too close to the previous one,
// at 1200 m"; for too_many_stations any stored position is left out.
std::string describe_build_error(const BuildError& error) {
  std::string line =
      "build error " + std::to_string(error.number()) + ": " + std::string(build_error_meaning(error.code));
  if (build_error_has_position(error.code)) line += ", at " + std::to_string(error.position) + " m";
  return line;
}

}  // namespace scenario
