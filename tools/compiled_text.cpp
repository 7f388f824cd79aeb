/*
 * Turns decoded cells and table records into the words an author reads. Two static field tables
 * pair each cell or record field with a getter, and for cells a formatter; the record table also
 * sets which numbers is_cleared checks. record_field_name and show_record_field rename and format
 * a record field by its role, and describe_marker names a cell's contents, taking station names
 * and board texts from the table, converted from Windows-1252 to UTF-8, when one is given.
 */
#include "tools/compiled_text.h"

#include <cstdio>

#include "source/windows1252.h"

namespace scenario {
namespace {

using std::to_string;

std::string with_unit(int32_t raw, std::string_view unit) { return to_string(raw) + " " + std::string(unit); }

std::string speeds_text(const SpeedSet& set) {
  return to_string(set.speeds_kmh[0]) + "/" + to_string(set.speeds_kmh[1]) + "/" + to_string(set.speeds_kmh[2]) +
         " km/h, stripes " + to_string(set.stripes);
}

std::string digits_text(const std::array<int32_t, 3>& values) {
  return to_string(values[0]) + "/" + to_string(values[1]) + "/" + to_string(values[2]);
}

// The text of a table record for an author: UTF-8, in quotes.
std::string record_text(const CompiledTable* table, int32_t index) {
  // A missing table or an index outside the table gives no text, so a stop point or sign board
  // naming a bad record is still described by its number.
  if (table == nullptr || index < 0 || index >= kTableRecords) return "";
  return " \"" + cp1252_to_utf8((*table)[static_cast<size_t>(index)].text) + "\"";
}

// The speed comes from value 1; value 2 appears only when nonzero, and value 3 as a flag only when
// asked, which describe_marker does for start and end boards but not for warnings.
std::string slowdown_values(const Cell& cell, bool with_flag) {
  std::string text = to_string(cell.value1) + " km/h";
  if (cell.value2 != 0) text += ", second value " + to_string(cell.value2);
  if (with_flag) text += ", flag " + to_string(cell.value3);
  return text;
}

}  // namespace

std::string describe_approach(uint8_t code) {
  if (code == 0) return "";
  // approach_of splits the code into a target signal type and a step; a step outside 1 to 4 falls
  // back to the raw code instead of a sentence, and target 8 names both things it can stand
  // before.
  const auto [target, step] = approach_of(code);
  if (step < 1 || step > 4) return "approach code " + to_string(code);
  const std::string before =
      target == 8 ? "a station stop or a type-8 signal" : "a type-" + to_string(target) + " signal";
  return "approach " + to_string(step) + " of 4 before " + before;
}

// Each role has a case; the return after the switch covers a value outside the enumeration.
std::string_view role_name(RecordRole role) {
  switch (role) {
    case RecordRole::cleared:
      return "cleared";
    case RecordRole::station:
      return "station";
    case RecordRole::board_text:
      return "sign board text";
    case RecordRole::km_reference:
      return "kilometre reference";
    case RecordRole::train:
      return "train data";
    case RecordRole::scenario:
      return "scenario";
    case RecordRole::train_number:
      return "train number";
    case RecordRole::other:
      return "other";
  }
  return "other";
}

std::string clock_text(int64_t seconds) {
  const TimeOfDay time = time_of_day(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(time.hours),
                static_cast<unsigned long long>(time.minutes), static_cast<unsigned long long>(time.seconds));
  // The sign comes from time_of_day and is written on its own, so a negative time reads "-" before
  // the zero-padded two-digit fields.
  const std::string sign = time.negative ? "-" : "";
  return sign + text;
}

std::string km_text(int64_t metres) {
  // The magnitude is split so the sign is printed once and the metres padded to three digits:
  // -1005 gives "-1+005", 5 gives "0+005".
  const uint64_t m = static_cast<uint64_t>(metres < 0 ? -metres : metres);
  char text[40];
  std::snprintf(text, sizeof text, "%s%llu+%03llu", metres < 0 ? "-" : "", static_cast<unsigned long long>(m / 1000),
                static_cast<unsigned long long>(m % 1000));
  return text;
}

// Built once on first call and kept for the program's life, so the span stays valid. Formatters
// get the raw value as int32_t; those for marker, speed limit and gradient narrow it to uint8_t
// before decoding, the rest print it as it is, with adhesion marked %.
std::span<const CellField> cell_fields() {
  static constexpr auto plain = [](int32_t raw) { return to_string(raw); };
  static const CellField fields[] = {
      {"marker", [](const Cell& c) -> int32_t { return c.marker; },
       [](int32_t raw) { return to_string(raw) + " (" + std::string(marker_name(static_cast<uint8_t>(raw))) + ")"; }},
      {"value 1", [](const Cell& c) -> int32_t { return c.value1; }, plain},
      {"value 2", [](const Cell& c) -> int32_t { return c.value2; }, plain},
      {"value 3", [](const Cell& c) -> int32_t { return c.value3; }, plain},
      {"value 4", [](const Cell& c) -> int32_t { return c.value4; }, plain},
      {"signal time", [](const Cell& c) -> int32_t { return c.signal_time; }, plain},
      {"approach code", [](const Cell& c) -> int32_t { return c.approach_code; }, plain},
      {"mountain type", [](const Cell& c) -> int32_t { return c.mountain_type; }, plain},
      {"speed limit", [](const Cell& c) -> int32_t { return c.speed_limit; },
       [](int32_t raw) { return with_unit(speed_kmh_of_units(static_cast<uint8_t>(raw)), "km/h"); }},
      {"gradient", [](const Cell& c) -> int32_t { return c.gradient; },
       [](int32_t raw) { return with_unit(gradient_per_mille(static_cast<uint8_t>(raw)), "‰"); }},
      {"adhesion", [](const Cell& c) -> int32_t { return c.adhesion; },
       [](int32_t raw) { return with_unit(raw, "%"); }},
  };
  return fields;
}

// Every numeric field of a record, in file order, with the text not among them. is_cleared and
// text_only loop over this list, so a field left out is ignored when a record is judged empty.
std::span<const RecordField> record_number_fields() {
  static const RecordField fields[] = {
      {"kind", [](const TableRecord& r) -> int32_t { return r.kind; }},
      {"start", [](const TableRecord& r) -> int32_t { return r.start; }},
      {"end", [](const TableRecord& r) -> int32_t { return r.end; }},
      {"position", [](const TableRecord& r) -> int32_t { return r.position; }},
      {"flag", [](const TableRecord& r) -> int32_t { return r.flag; }},
      {"word 1", [](const TableRecord& r) -> int32_t { return r.word1; }},
      {"word 2", [](const TableRecord& r) -> int32_t { return r.word2; }},
      {"word 3", [](const TableRecord& r) -> int32_t { return r.word3; }},
      {"word 4", [](const TableRecord& r) -> int32_t { return r.word4; }},
      {"word 5", [](const TableRecord& r) -> int32_t { return r.word5; }},
      {"byte 1", [](const TableRecord& r) -> int32_t { return r.byte1; }},
      {"byte 2", [](const TableRecord& r) -> int32_t { return r.byte2; }},
      {"byte 3", [](const TableRecord& r) -> int32_t { return r.byte3; }},
      {"byte 4", [](const TableRecord& r) -> int32_t { return r.byte4; }},
      {"time", [](const TableRecord& r) -> int32_t { return r.time; }},
  };
  return fields;
}

// A linear search over role and field pairs; the field strings must match the names in
// record_number_fields, or "text". A pair not listed keeps the field's own name, so a station's
// "word 1" stays "word 1".
std::string_view record_field_name(RecordRole role, std::string_view field) {
  struct Name {
    RecordRole role;
    std::string_view field;
    std::string_view name;
  };
  static constexpr Name names[] = {
      {RecordRole::station, "start", "area start"},
      {RecordRole::station, "end", "area end"},
      {RecordRole::station, "byte 2", "stop"},
      {RecordRole::station, "text", "name"},
      {RecordRole::board_text, "text", "board text"},
      {RecordRole::km_reference, "start", "route position"},
      {RecordRole::km_reference, "end", "kilometre value"},
      {RecordRole::km_reference, "position", "direction"},
      {RecordRole::train, "start", "braked mass"},
      {RecordRole::train, "end", "route length"},
      {RecordRole::train, "position", "cars"},
      {RecordRole::scenario, "start", "background 1"},
      {RecordRole::scenario, "position", "background 2"},
      {RecordRole::scenario, "end", "background 3"},
      {RecordRole::scenario, "text", "scenario name"},
      {RecordRole::scenario, "word 1", "stamp"},
      {RecordRole::scenario, "time", "table identity code"},
      {RecordRole::train_number, "start", "signal repetition start"},
      {RecordRole::train_number, "end", "signal repetition end"},
      {RecordRole::train_number, "position", "code system"},
      {RecordRole::train_number, "text", "train number"},
      {RecordRole::train_number, "word 1", "sand"},
      {RecordRole::train_number, "word 3", "clock hours"},
      {RecordRole::train_number, "word 4", "clock minutes"},
      {RecordRole::train_number, "word 5", "clock seconds"},
  };
  for (const Name& n : names) {
    if (n.role == role && n.field == field) return n.name;
  }
  return field;
}

// Units only where a role gives a field a meaning: a station's time as a clock, its stop in
// seconds, its start, end and position in metres; a kilometre reference's start and end in metres;
// a train's braked mass in percent and route length in metres. Everything else is the bare number.
std::string show_record_field(RecordRole role, std::string_view field, int32_t raw) {
  if (role == RecordRole::station) {
    if (field == "time") return clock_text(raw);
    if (field == "byte 2") return with_unit(raw, "s");
    if (field == "start" || field == "end" || field == "position") return with_unit(raw, "m");
  }
  if (role == RecordRole::km_reference && (field == "start" || field == "end")) return with_unit(raw, "m");
  if (role == RecordRole::train) {
    if (field == "start") return with_unit(raw, "%");
    if (field == "end") return with_unit(raw, "m");
  }
  return to_string(raw);
}

// A nothing marker in cell 1 reports the compiler's stamps, the cell check_marks reads; elsewhere
// an all-zero nothing cell gives no text, and one with values falls through to the generic line
// with all four values, as any unknown marker does.
std::string describe_marker(int32_t cell_index, const Cell& cell, const CompiledTable* table) {
  const std::string name(marker_name(cell.marker));
  switch (cell.marker) {
    case kNothing: {
      if (cell_index == 1) {
        return "compiler stamps: value 1 " + to_string(cell.value1) + ", route identity code " + to_string(cell.value2);
      }
      if (cell.value1 == 0 && cell.value2 == 0 && cell.value3 == 0 && cell.value4 == 0) return "";
      break;
    }
    // The combined type, each side's type and three values, then tens and time only when nonzero.
    case kSignal: {
      const SignalCodes codes = signal_codes_of(cell);
      std::string text = name + " type " + to_string(codes.combined_type()) + " (left " + to_string(codes.left_type) +
                         ", right " + to_string(codes.right_type) + "): left " + digits_text(codes.left_values) +
                         ", right " + digits_text(codes.right_values);
      if (codes.tens != 0) text += ", tens " + to_string(codes.tens);
      if (codes.time != 0) text += ", time " + to_string(codes.time);
      return text;
    }
    case kSlowdownEnd:
    case kSlowdownStart:
      return name + ": " + slowdown_values(cell, true);
    case kSlowdownWarning:
      return name + ": " + slowdown_values(cell, false);
    case kOrientationBoard:
      return name + " " + to_string(cell.value1);
    case kSpeedBoard: {
      const DecodedSpeedBoard board = speed_board_of(cell);
      std::string text = name + ": left " + speeds_text(board.left);
      if (board.right.shown()) text += "; right " + speeds_text(board.right);
      return text;
    }
    case kStopPoint:
      return name + " of station " + to_string(cell.value1) + record_text(table, cell.value1);
    case kMountainMarker:
    case kCodeOffPoint:
      return name;
    case kCodePoint:
      return name + ", code " + to_string(cell.value1);
    case kSignBoard:
      return name + ", record " + to_string(cell.value1) + record_text(table, cell.value1);
    default:
      break;
  }
  return name + " " + to_string(cell.marker) + ", values " + to_string(cell.value1) + " " + to_string(cell.value2) +
         " " + to_string(cell.value3) + " " + to_string(cell.value4);
}

}  // namespace scenario
