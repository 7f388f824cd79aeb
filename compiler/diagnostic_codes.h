#pragma once

// Every code a diagnostic can carry, in one table: a build error by its
// number, a warning by a stable name ("unknown-keyword"). Each code has what
// it means and how to fix it; the message list for authors, the rules of the
// SARIF output and the editor's help are all drawn from this table.

#include <cstdint>
#include <span>
#include <string_view>

#include "compiler/build_errors.h"

namespace scenario {

// What the compile does not refuse but the author should know; each is one
// stable name in the table.
enum class Warning : uint8_t {
  none,
  // the text as a whole
  empty_source,
  byte_order_mark,
  utf8_text,
  missing_end_header,
  no_general_header,
  text_before_general,
  train_source_not_read,
  // fields where a keyword belongs
  unknown_keyword,
  unknown_header,
  header_holds_keyword,
  general_keyword_case,
  general_record_in_body,
  body_record_in_general,
  other_source_record,
  extra_value,
  value_without_keyword,
  short_record,
  // records
  out_of_order,
  overlapping_curves,
  first_row_not_at_zero,
  off_grid,
  speed_step,
  value_out_of_range,
  past_line_end,
  km_references_cleared,
  train_reading_ended,
  // lists the train source leaves empty
  no_speed_rows,
  no_adhesion_rows,
  no_stations,
  // the crew sheet and the papers written with it
  text_after_end,
  value_too_wide,
  notes_line_dropped,
  cut_on_paper,
  value_unused,
  // the route as a railway: what a record writes over, speeds, the timetable
  approach_codes_replaced,
  stop_point_over_marker,
  record_kept_once,
  slowdown_end_lost,
  curve_too_fast,
  speed_board_unlike_line,
  slowdown_not_slower,
  overlapping_slowdowns,
  timetable_backwards,
  run_too_short,
  // the editor's pairing of sources (the last)
  no_line_source,
};

// A build error, or a warning.
struct DiagnosticCode {
  BuildErrorCode error = BuildErrorCode::none;
  Warning warning = Warning::none;

  bool operator==(const DiagnosticCode&) const = default;
};

struct CodeReference {
  DiagnosticCode code;
  std::string_view name;     // the error's number, or the warning's stable name
  std::string_view title;    // a warning's short title; an error's is its meaning
  std::string_view meaning;  // what the diagnostic tells
  std::string_view fix;      // how to fix it
};

// Every code, errors by number, then warnings in the order of the enumeration.
std::span<const CodeReference> diagnostic_codes();

// The entry of `code`; every build error the compiler records and every warning has one.
const CodeReference& reference_of(DiagnosticCode code);

// The title as a list shows it: a warning's own, or the error's meaning.
std::string_view title_of(const CodeReference& reference);

}  // namespace scenario
