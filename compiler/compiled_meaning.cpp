/*
 * Turns decoded compiled data into text and figures a person can read. It names and describes cell
 * markers, assigns a role to each table record, and formats clock times and kilometre readings. It
 * also checks stamps and identity codes and summarises heights, slowdowns and the line plan's
 * geometry. record_roles decides what each table record is, and record_field_name and
 * show_record_field use that role to label and format its fields. cell_fields and
 * record_number_fields are static tables of getter and formatter pairs for generic display.
 * is_cleared and text_only judge a record "empty" through record_number_fields.
 */
#include "compiler/compiled_meaning.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "compiler/compile.h"
#include "compiler/identity_codes.h"
#include "source/windows1252.h"

namespace scenario {
namespace {

using std::to_string;

// An example: 120 and "km/h" give "120 km/h".
std::string with_unit(int32_t raw, std::string_view unit) { return to_string(raw) + " " + std::string(unit); }

// An example: speeds 100, 80 and 60 with 2 stripes give "100/80/60 km/h, stripes 2".
std::string speeds_text(const SpeedSet& set) {
  return to_string(set.speeds_kmh[0]) + "/" + to_string(set.speeds_kmh[1]) + "/" + to_string(set.speeds_kmh[2]) +
         " km/h, stripes " + to_string(set.stripes);
}

std::string digits_text(const std::array<int32_t, 3>& values) {
  return to_string(values[0]) + "/" + to_string(values[1]) + "/" + to_string(values[2]);
}

// The text of a table record for an author: UTF-8, in quotes.
std::string record_text(const CompiledTable* table, int32_t index) {
  // The index comes from a cell value read from the file, so it is range-checked. With no table,
  // or an index outside the table, the description simply ends without a quoted text. The stored
  // text is Windows-1252 and is converted to UTF-8 here.
  if (table == nullptr || index < 0 || index >= kTableRecords) return "";
  return " \"" + cp1252_to_utf8((*table)[static_cast<size_t>(index)].text) + "\"";
}

// The second value is shown only when it is non-zero. The flag (value 3) is shown only for start
// and end boards, and describe_marker passes false for warning boards.
std::string slowdown_values(const Cell& cell, bool with_flag) {
  std::string text = to_string(cell.value1) + " km/h";
  if (cell.value2 != 0) text += ", second value " + to_string(cell.value2);
  if (with_flag) text += ", flag " + to_string(cell.value3);
  return text;
}

// A copy with its text removed is tested for all-zero numbers. The result is true only for a
// record that has a text and nothing else, which is how record_roles recognises sign board texts.
bool text_only(const TableRecord& r) {
  TableRecord numbers = r;
  numbers.text.clear();
  return !r.text.empty() && is_cleared(numbers);
}

}  // namespace

std::string describe_approach(uint8_t code) {
  // Code 0 means the cell carries no approach, so the result is an empty description.
  if (code == 0) return "";
  const auto [target, step] = approach_of(code);
  // Steps outside 1 to 4 cannot be described in words, so the raw code is shown instead.
  if (step < 1 || step > 4) return "approach code " + to_string(code);
  const std::string before =
      target == 8 ? "a station stop or a type-8 signal" : "a type-" + to_string(target) + " signal";
  return "approach " + to_string(step) + " of 4 before " + before;
}

// Signals and boards stand in the cell after their written position, so one cell is taken back for
// them. An example with 50 m cells: a signal in cell 10 comes from 450 m, while a stop point in
// cell 10 comes from 500 m.
int32_t marker_source_position_m(int32_t cell_index, uint8_t marker) {
  switch (marker) {
    case kSignal:
    case kSlowdownEnd:
    case kSlowdownStart:
    case kSlowdownWarning:
    case kSpeedBoard:
    case kSignBoard:
      return (cell_index - 1) * kCellLength;
    default:
      return cell_index * kCellLength;
  }
}

// The return after the switch only serves values outside the listed enumerators.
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

// A record counts as cleared only when its text is empty and every field listed by
// record_number_fields is zero. A numeric field left out of that list would escape this test.
bool is_cleared(const TableRecord& r) {
  if (!r.text.empty()) return false;
  for (const RecordField& field : record_number_fields()) {
    if (field.get(r) != 0) return false;
  }
  return true;
}

// First every record is marked cleared or other. Then text-only records are counted down from
// kSignFloorStart as sign board texts, until the first record that is not text-only. Stations then
// run up from record 1 to that floor, stopping at the first cleared record. The fixed records are
// assigned last, so their roles override anything the scans gave them.
std::array<RecordRole, kTableRecords> record_roles(const CompiledTable& table) {
  std::array<RecordRole, kTableRecords> roles{};
  for (size_t i = 0; i < roles.size(); ++i) roles[i] = is_cleared(table[i]) ? RecordRole::cleared : RecordRole::other;
  int floor = kSignFloorStart;
  // The loop stops at 1, so record 0 is never taken as a board text. After the loop, floor is the
  // highest record the stations may reach.
  for (; floor >= 1 && text_only(table[static_cast<size_t>(floor)]); --floor) {
    roles[static_cast<size_t>(floor)] = RecordRole::board_text;
  }
  // An example: if 80, 79 and 78 are text-only and 77 is not, floor is 77. Stations are then 1, 2,
  // and so on, up to the first cleared record or 77.
  for (int i = 1; i <= floor && !is_cleared(table[static_cast<size_t>(i)]); ++i) {
    roles[static_cast<size_t>(i)] = RecordRole::station;
  }
  for (int i : {kKmReferenceThree, kKmReferenceTwo, kKmReferenceOne}) {
    roles[static_cast<size_t>(i)] = RecordRole::km_reference;
  }
  roles[kTrainRecord] = RecordRole::train;
  roles[kScenarioRecord] = RecordRole::scenario;
  roles[kTrainNumberRecord] = RecordRole::train_number;
  return roles;
}

std::string clock_text(int64_t seconds) {
  // time_of_day supplies the sign and the hour, minute and second parts, and the sign is put in
  // front of the padded digits. An example: 1 h 2 min 3 s gives "01:02:03".
  const TimeOfDay time = time_of_day(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(time.hours),
                static_cast<unsigned long long>(time.minutes), static_cast<unsigned long long>(time.seconds));
  const std::string sign = time.negative ? "-" : "";
  return sign + text;
}

std::vector<KmReference> km_references(const CompiledTable& table) {
  std::vector<KmReference> references;
  for (int index : {kKmReferenceOne, kKmReferenceTwo, kKmReferenceThree}) {
    const TableRecord& r = table[static_cast<size_t>(index)];
    // A reference whose start, end and position are all zero was never set and is left out.
    if (r.start == 0 && r.end == 0 && r.position == 0) continue;
    // A position of 1 marks kilometres that fall along the route.
    const bool falling = r.position == 1;
    // A damaged table may hold any end: taken back by 100 in 64 bits, kept within 32.
    const int64_t value =
        falling ? std::max<int64_t>(int64_t{r.end} - 100, std::numeric_limits<int32_t>::min()) : r.end;
    references.push_back({index, r.start, static_cast<int32_t>(value), falling});
  }
  // A stable sort keeps references with the same start in record order. km_reading_m depends on
  // this ascending order.
  std::stable_sort(references.begin(), references.end(),
                   [](const KmReference& a, const KmReference& b) { return a.from_m < b.from_m; });
  return references;
}

// references must be sorted by from_m, as km_references returns them. The last reference starting
// at or before the position wins. A position before every reference gives nothing.
std::optional<double> km_reading_m(std::span<const KmReference> references, double position_m) {
  std::optional<double> reading;
  for (const KmReference& reference : references) {
    if (reference.from_m <= position_m) reading = reference.reading_at(position_m);
  }
  return reading;
}

// The sign is written separately and the magnitude is split into kilometres and three-digit
// metres. An example: 137350 gives "137+350", and -1250 gives "-1+250".
std::string km_text(int64_t metres) {
  const uint64_t m = static_cast<uint64_t>(metres < 0 ? -metres : metres);
  char text[40];
  std::snprintf(text, sizeof text, "%s%llu+%03llu", metres < 0 ? "-" : "", static_cast<unsigned long long>(m / 1000),
                static_cast<unsigned long long>(m % 1000));
  return text;
}

// Fields are listed in the order the cell file stores them. Each getter widens its field to int32
// so that one formatter signature serves all fields. The array is static, so the returned span
// stays valid for the whole run.
std::span<const CellField> cell_fields() {
  static constexpr auto plain = [](int32_t raw) { return to_string(raw); };
  // The formatters convert raw values: speed limit units to km/h, the gradient byte to per mille,
  // adhesion shown as a percentage. The marker is shown with its name.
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

// Every numeric field of a record, in file order, with the text left out. is_cleared relies on
// this list covering every numeric field.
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

// A linear search for a (role, field) pair. A pair with no entry falls back to the generic field
// name, so the caller always gets some label.
std::string_view record_field_name(RecordRole role, std::string_view field) {
  struct Name {
    RecordRole role;
    std::string_view field;
    std::string_view name;
  };
  // Field names here must match those of record_number_fields, plus "text". A name spelt
  // differently never matches and shows under its generic label.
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

// Only some role and field pairs carry a unit. An example: a station's "time" of 3600 goes through
// clock_text, and a train's "start" of 80 gives "80 %". Every other pair gives the bare number.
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

std::string describe_marker(int32_t cell_index, const Cell& cell, const CompiledTable* table) {
  const std::string name(marker_name(cell.marker));
  switch (cell.marker) {
    case kNothing: {
      // Cell 1 holds the compiler's two stamps, not a marker, so it is described by them.
      if (cell_index == 1) {
        return "compiler stamps: value 1 " + to_string(cell.value1) + ", route identity code " + to_string(cell.value2);
      }
      // An empty cell with all values zero has nothing to show. One with a value set falls through
      // to the generic text below.
      if (cell.value1 == 0 && cell.value2 == 0 && cell.value3 == 0 && cell.value4 == 0) return "";
      break;
    }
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
      // value1 names the station's table record, whose text is added when the table was given.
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
  // Unknown markers, and empty cells that hold values, show the marker code and all four raw
  // values.
  return name + " " + to_string(cell.marker) + ", values " + to_string(cell.value1) + " " + to_string(cell.value2) +
         " " + to_string(cell.value3) + " " + to_string(cell.value4);
}

// Each check pairs the value found in the files with the value expected. Cell 1 is indexed without
// a check, which relies on decode_cell_file refusing fewer than two cells.
std::vector<MarkCheck> check_marks(const DecodedScenario& scenario) {
  std::vector<MarkCheck> checks;
  if (scenario.cells) checks.push_back({"cell stamp (value 1 of cell 1)", (*scenario.cells)[1].value1, kCellStamp});
  if (scenario.table) {
    // The identity codes are computed from a model that holds only the decoded table, with its
    // other members left at their defaults.
    RouteModel identity;
    identity.table = *scenario.table;
    const TableRecord& record85 = identity.table[kScenarioRecord];
    checks.push_back({"table stamp (word 1 of record 85)", record85.word1, kTableStamp});
    checks.push_back({"table identity code (time of record 85)", record85.time, table_identity_code(identity)});
    if (scenario.cells) {
      checks.push_back(
          {"route identity code (value 2 of cell 1)", (*scenario.cells)[1].value2, route_identity_code(identity)});
    }
  }
  return checks;
}

// The table's train record is preferred. Without it the length is derived from the cell count or
// the plan's last metre, taking off kRunOut. This is the inverse of what decode_scenario checks.
std::optional<int32_t> route_length_m(const DecodedScenario& scenario) {
  if (scenario.table) return (*scenario.table)[kTrainRecord].end;
  if (scenario.cells) return static_cast<int32_t>(scenario.cells->size() - 1) * kCellLength - kRunOut;
  if (scenario.plan) return scenario.plan->last_metre - kRunOut;
  return std::nullopt;
}

std::vector<double> heights_m(std::span<const Cell> cells) {
  // heights[k] is the height at the start of cell k, so there is one more entry than cells, and
  // the first is 0.
  std::vector<double> heights(cells.size() + 1, 0.0);
  for (size_t k = 0; k < cells.size(); ++k) {
    // An example: 10 per mille over a 50 m cell adds 0.5 m.
    heights[k + 1] = heights[k] + gradient_per_mille(cells[k]) * (kCellLength / 1000.0);
  }
  return heights;
}

std::vector<SlowdownExtent> slowdowns_of(std::span<const Cell> cells) {
  std::vector<SlowdownExtent> found;
  const auto count = static_cast<int32_t>(cells.size());
  for (int32_t c = 0; c < count; ++c) {
    if (cells[static_cast<size_t>(c)].marker != kSlowdownStart) continue;
    SlowdownExtent slowdown{c, c, cells[static_cast<size_t>(c)].value1, std::nullopt};
    // The end is the first end board before the next start board. If there is none, end_cell stays
    // at the start cell.
    for (int32_t e = c + 1; e < count && cells[static_cast<size_t>(e)].marker != kSlowdownStart; ++e) {
      if (cells[static_cast<size_t>(e)].marker == kSlowdownEnd) {
        slowdown.end_cell = e;
        break;
      }
    }
    // The warning board stands 1200 m (24 cells) before the start board.
    const int32_t warning = c - 24;
    // The warning is recorded only when the cell 24 before holds a warning board.
    if (warning >= 0 && cells[static_cast<size_t>(warning)].marker == kSlowdownWarning) slowdown.warning_cell = warning;
    found.push_back(slowdown);
  }
  return found;
}

PlanSummary summarize_plan(const DecodedPlan& plan) {
  PlanSummary summary;
  summary.last_metre = plan.last_metre;
  for (const DecodedPlanEntry& entry : plan.entries) {
    if (entry.tag == kPlanTagEmpty) ++summary.empty_entries;
    if (entry.tag == kPlanTagInt16) ++summary.integer_entries;
    if (entry.tag == kPlanTagDouble) ++summary.number_entries;
  }
  bool have_point = false;
  bool have_heading = false;
  double x0 = 0, y0 = 0, heading0 = 0;
  // Only metres whose x and y entries are both finite numbers count as points. The bounds, the
  // length and the headings are taken over these points alone.
  for (int32_t m = 0; m <= plan.last_metre; ++m) {
    const DecodedPlanEntry& ex = plan.at(m, 0);
    const DecodedPlanEntry& ey = plan.at(m, 1);
    if (!ex.is_number() || !ey.is_number() || !std::isfinite(ex.value) || !std::isfinite(ey.value)) continue;
    const double x = ex.value, y = ey.value;
    if (!have_point) {
      summary.min_x = summary.max_x = x;
      summary.min_y = summary.max_y = y;
    }
    summary.min_x = std::min(summary.min_x, x);
    summary.max_x = std::max(summary.max_x, x);
    summary.min_y = std::min(summary.min_y, y);
    summary.max_y = std::max(summary.max_y, y);
    // A repeated point adds no length and gives no heading, so it cannot make a spurious turn.
    if (have_point && (x != x0 || y != y0)) {
      summary.track_length_m += std::hypot(x - x0, y - y0);
      // Headings as bearings from the second coordinate toward the first: a right turn grows them.
      const double heading = std::atan2(x - x0, y - y0);
      if (have_heading) {
        // The turn is wrapped into -π to π. An example: headings 3.0 then -3.0 give a raw turn of
        // -6.0, which becomes about +0.283, a small right turn.
        double turn = heading - heading0;
        if (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
        if (turn < -std::numbers::pi) turn += 2 * std::numbers::pi;
        summary.total_turn_rad += std::abs(turn);
        summary.net_turn_rad += turn;
      }
      heading0 = heading;
      have_heading = true;
    }
    x0 = x;
    y0 = y;
    have_point = true;
    summary.end_x = x;
    summary.end_y = y;
    summary.last_point_metre = m;
    ++summary.point_count;
  }
  return summary;
}

}  // namespace scenario
