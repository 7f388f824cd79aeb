/*
 * Checks the train source record by record as the reader hands each one over, warning about
 * misplaced, unordered or out-of-range values. It also notes what was read into the shared records
 * and marks the cells each record takes. Per-source state lives in the object: the last speed row
 * and the last adhesion row, kept for the ordering check, and whether any row of each kind was
 * seen. end_of_file reads those flags, together with the station places that station_placed
 * collects, so it must come after the last record.
 */
#include "compiler/train_checks.h"

#include <optional>

#include "compiler/arithmetic.h"
#include "compiler/cell_rules.h"
#include "compiler/value_codecs.h"
#include "source/windows1252.h"

namespace scenario {
namespace {

// The train's own data, which keep one value each; none for the records along the route.
std::optional<Setting> setting_of(TrainRecord record) {
  // Only these four records map to a setting. Every other train record gets none and is not noted
  // as a setting.
  switch (record) {
    case TrainRecord::braked_mass:
      return Setting::braked_mass;
    case TrainRecord::cars:
      return Setting::cars;
    case TrainRecord::clock:
      return Setting::clock;
    case TrainRecord::sand:
      return Setting::sand;
    default:
      return std::nullopt;
  }
}

}  // namespace

TrainChecks::TrainChecks(SourceChecks& shared, const RouteModel& model)
    : RecordChecks(shared, model, SourceFile::train, kTrainHeaders) {}

// ---- fields where a keyword belongs ----

void TrainChecks::no_general_section() {
  if (shared_.is_empty(SourceFile::train)) return;  // already told
  shared_.warn(Warning::no_general_header, SourceFile::train, std::nullopt,
               "the train source has no " + quoted(kGeneralHeader) + " line: nothing in it is read",
               rewriting(Rewrite{Rewrite::Where::line_before, 0, {std::string(kGeneralHeader)}}, "begin it with one"));
}

void TrainChecks::keyword_field(const std::string& field, SourcePlace place, bool selects) {
  if (selects) {
    fields_.selects(field, place, true);
    // The train's own data keep one value each: a later record replaces it.
    for (const TrainKeyword& keyword : kTrainRecords) {
      // Every train keyword matching the field is tried, so a field matching several setting
      // keywords notes each of them.
      if (!keyword.match.selects(field)) continue;
      if (const std::optional<Setting> setting = setting_of(keyword.record)) {
        note_read(shared_.records.settings, SettingRead{*setting, fields_.keyword()});
      }
    }
    return;
  }
  if (!fields_.needs_naming(field, place)) return;
  const std::string shown = cp1252_to_utf8(field);
  // A keyword of the line source gets its own warning. Anything else is unknown and is offered the
  // nearest train keywords as suggestions.
  if (names_line_general_record(field) || names_line_body_record(field)) {
    fields_.warn_and_pass_line(
        Warning::other_source_record,
        "\"" + shown + "\" is a record of the line source and has no effect in the train source", place);
  } else {
    fields_.warn_and_pass_line(Warning::unknown_keyword, "unknown keyword \"" + shown + "\": the line is passed over",
                               place, did_you_mean(field, kTrainKeywords));
  }
}

void TrainChecks::end_of_file() {
  if (!any_speed_row_) {
    shared_.warn(
        Warning::no_speed_rows, SourceFile::train, std::nullopt,
        "the train source has no speed rows (" + quoted(kSpeedRowKeyword) + "): every cell gets the speed limit 0");
  }
  if (!any_adhesion_row_) {
    shared_.warn(
        Warning::no_adhesion_rows, SourceFile::train, std::nullopt,
        "the train source has no adhesion rows (" + quoted(kAdhesionRowKeyword) + "): every cell gets the adhesion 0");
  }
  // The station test depends on station_placed having pushed a place for every station before this
  // call.
  if (shared_.station_places.empty()) {
    shared_.warn(Warning::no_stations, SourceFile::train, std::nullopt,
                 "the train source has no stations: write them as " + quoted(kStationKeyword) + " records in a " +
                     std::string(kStationsHeader) + " section");
  }
}

// ---- records ----

void TrainChecks::check_row(std::optional<Row>& earlier, const std::string& rows, int32_t position) {
  const auto cell = static_cast<int32_t>(cell_of_position(position));
  if (!earlier && position != 0) {
    warn(Warning::first_row_not_at_zero,
         "the first of the " + rows + " stands at " + metres(position) + ", not at 0: the cells before it get 0",
         located(position, cell));
  }
  // Equal positions count as out of order. `earlier` is replaced below even after a warning, so
  // rows at 0, 500, 400, 450 warn only at 400, because 450 is compared with 400.
  if (earlier && position <= earlier->position_m) {
    Said said = located(position, cell);
    said.related.push_back(
        {{SourceFile::train, earlier->place}, "the one at " + metres(earlier->position_m) + ", earlier in the file"});
    warn(Warning::out_of_order,
         record_at(position) + " follows one at " + metres(earlier->position_m) + " (line " +
             std::to_string(earlier->place.line) + "): the " + rows +
             " must stand in strictly ascending order of position",
         said);
  }
  earlier = Row{fields_.place(), position};
  // Both position checks run on every row, whether it is in order or not.
  check_off_grid("position", 1, position, position, cell);
  check_past_end(position, position, cell);
}

void TrainChecks::speed_row(int32_t position, int32_t speed) {
  any_speed_row_ = true;
  // The row is noted before any check, so a row that draws warnings is still among the rows read.
  note_read(shared_.records.speed_rows, SpeedRowRead{position, speed});
  check_row(speed_, "speed rows", position);
  check_speed_step(2, speed, "the cells keep", position, static_cast<int32_t>(cell_of_position(position)));
}

void TrainChecks::adhesion_row(int32_t position, int32_t adhesion) {
  // Unlike speed rows, adhesion rows are not noted into the shared records.
  any_adhesion_row_ = true;
  check_row(adhesion_, "adhesion rows", position);
  // An out-of-range value is not refused. The warning shows the value the cells will actually
  // hold, as stored_adhesion gives it.
  if (adhesion < 0 || adhesion > 255) {
    warn(Warning::value_out_of_range,
         "adhesion " + std::to_string(adhesion) + " lies outside 0 to 255: the cells keep it in one byte, as " +
             std::to_string(stored_adhesion(adhesion)),
         located(position, static_cast<int32_t>(cell_of_position(position))));
  }
}

void TrainChecks::signal_placed(const SignalRecord& signal) {
  note_read(shared_.records.signals, signal);
  const int32_t position = signal.position_m;
  placed_at(position, signal_cell(position));
}

void TrainChecks::slowdown_placed(const SlowdownRecord& slowdown, bool orientation_placed) {
  const int32_t position = slowdown.start_m;
  const SlowdownCells cells = slowdown_cells(slowdown);
  // The warning, start and end cells are marked even when the orientation is not placed. Only the
  // note and the checks below depend on that flag.
  if (cells.warned) shared_.placed(cells.warning, SourceFile::train, fields_.place());
  shared_.placed(cells.start, SourceFile::train, fields_.place());
  shared_.placed(cells.end, SourceFile::train, fields_.place());
  if (!orientation_placed) return;
  note_read(shared_.records.slowdowns, slowdown);
  if (cells.oriented) {
    // The orientation boards take kOrientationBoards cells, counting down from first_orientation.
    for (int i = 0; i < kOrientationBoards; ++i) {
      shared_.placed(cells.first_orientation - i, SourceFile::train, fields_.place());
    }
  }
  const auto start_cell = static_cast<int32_t>(cells.start);
  check_off_grid("start", 1, position, position, start_cell);
  check_off_grid("length", 3, slowdown.length_m, position, start_cell);
  // The end is summed in 64 bits so that a long slowdown near the int32 limit cannot overflow.
  check_past_end(position, int64_t{position} + slowdown.length_m, start_cell);
}

void TrainChecks::code_point_placed(int32_t position, int32_t value) {
  note_read(shared_.records.code_points, CodePointRead{position, value});
  placed_at(position, code_point_cell(position));
}

void TrainChecks::station_placed(const TableRecord& station, std::optional<int32_t> stop_cell) {
  shared_.station_places.push_back(fields_.place());
  // Each station is numbered by the count of places after the push, so the first station read is 1
  // and the next is 2.
  note_read(shared_.records.stations, StationRead{static_cast<int32_t>(shared_.station_places.size())});
  if (stop_cell) shared_.placed(*stop_cell, SourceFile::train, fields_.place());
  // Only the station's position is checked against the end. No cell is given for it.
  check_past_end(station.position, station.position, std::nullopt);
}

}  // namespace scenario
