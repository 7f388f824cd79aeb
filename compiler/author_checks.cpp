/*
 * Turns the compile's failures and railway findings into diagnostics for the author. failed()
 * routes each Failure by its code to a handler that builds a detail sentence and a Said, which
 * carries the position, related records, a hint and a rewrite, and hands it to shared_, which is
 * built over the out vector. shared_ also holds what the reading gathered: which record placed
 * each cell, the stations' places, the kilometre references and where the line records end.
 * Handlers read the model to name what already holds a cell and to find free positions nearby.
 * route_completed adds the railway findings once the route is read.
 */
#include "compiler/author_checks.h"

#include <optional>
#include <string>
#include <variant>

#include "compiler/cell_rules.h"
#include "compiler/source_keywords.h"
#include "source/field_reader.h"
#include "source/windows1252.h"

namespace scenario {
namespace {

// std::get throws std::bad_variant_access when the failure carries another kind of facts, so the
// kind asked for must match the code being handled.
template <typename Facts>
const Facts& facts_of(const Failure& failure) {
  return std::get<Facts>(failure.facts);
}

}  // namespace

// line_ and train_ are built over shared_, so diagnostics from all three go to the same out
// vector.
AuthorChecks::AuthorChecks(std::vector<Diagnostic>& out, const RouteModel& model, const RailwaySettings& railway)
    : model_(model), railway_(railway), shared_(out), line_(shared_, model), train_(shared_, model) {}

void AuthorChecks::route_completed(const SourceReading& reading) {
  // A reading that stopped leaves cells without their speed limits: no timetable is held to them.
  tell_railway_findings(shared_, model_, railway_, reading.train_read_whole);
}

// Codes with a handler of their own are sent to it; every other code goes to record_failed. A
// missing line source is told against that file with no place and no detail.
void AuthorChecks::failed(const Failure& failure) {
  using Code = BuildErrorCode;
  switch (failure.code) {
    case Code::line_source_missing:
      return shared_.error(failure.code, SourceFile::line, std::nullopt, "");
    case Code::read_failure:
      return unreadable(failure, facts_of<failed::Unreadable>(failure));
    case Code::km_reference_not_multiple_of_50:
      return km_references_off_grid();
    case Code::no_code_point_before_signal:
    case Code::no_code_point_before_slowdown:
    case Code::no_code_point_along_slowdown:
      return derived_code_point_failed(failure);
    case Code::stamp_slot_used:
    case Code::identity_code_slot_used:
      return reserved_slot_used(failure);
    default:
      return record_failed(failure);
  }
}

// The keyword is converted from Windows-1252 to UTF-8 for the message text, while
// contains_any_case tests the raw bytes.
void AuthorChecks::record_failed(const Failure& failure) {
  using Code = BuildErrorCode;
  const auto error = [&](const std::string& detail, Said said = {}) {
    shared_.error(failure.code, failure.source, failure.place, detail, said);
  };
  const std::string keyword = cp1252_to_utf8(failure.keyword);
  switch (failure.code) {
    case Code::no_general_section:
      // Three cases: the header sits as the file's last field; the source is empty, so there is no
      // place to show; otherwise the place is the file's start, with a rewrite that inserts the
      // header before its first line.
      if (contains_any_case(failure.keyword, kGeneralHeader)) {
        return error(quoted(kGeneralHeader) + " is the last field of the file, which is never read: put the general " +
                     "records after it");
      }
      // An empty source has no line to show.
      if (shared_.is_empty(SourceFile::line)) {
        return shared_.error(failure.code, SourceFile::line, std::nullopt,
                             "the line source must begin with a " + quoted(kGeneralHeader) +
                                 " line; nothing in it is read");
      }
      return shared_.error(
          failure.code, SourceFile::line, SourcePlace{},
          "the line source must begin with a " + quoted(kGeneralHeader) + " line; nothing in it is read",
          rewriting(Rewrite{Rewrite::Where::line_before, 0, {std::string(kGeneralHeader)}}));
    case Code::route_too_long:
      return error("this route length is " + metres(facts_of<failed::Value>(failure).value) +
                   "; nothing after it is read");
    // The rewrite targets value 1 for the start and value 2 for the end; a start of 120 is told as
    // "the first value is 120".
    case Code::repetition_start_not_multiple_of_50:
    case Code::repetition_end_not_multiple_of_50: {
      const auto value = static_cast<int32_t>(facts_of<failed::Value>(failure).value);
      const bool first = failure.code == Code::repetition_start_not_multiple_of_50;
      return error(std::string("the ") + (first ? "first" : "second") + " value is " + std::to_string(value),
                   write_multiple(first ? 1 : 2, value, kCellLength));
    }
    // Every general-record spelling that the signal-repetition record's matcher accepts becomes an
    // alternative rewrite of field 0.
    case Code::repetition_without_code_system: {
      Said said = rewriting(Rewrite{Rewrite::Where::field, 0, {}});
      for (const std::string_view spelling : kLineGeneralKeywords) {
        if (kLineGeneralRecords[static_cast<size_t>(LineGeneralRecord::signal_repetition)].match.selects(spelling)) {
          said.rewrite->alternatives.emplace_back(spelling);
        }
      }
      return error(quoted(keyword) + " holds neither 4 (the four-code system) nor 9 (the nine-code system), as in " +
                       quoted(kFourCodeRepetitionKeyword),
                   said);
    }
    // One code covers two failures, told apart by whether the facts hold PlanTooLong.
    case Code::curve_without_class_or_plan_too_long:
      if (std::holds_alternative<failed::PlanTooLong>(failure.facts)) {
        return error("this curve takes the route plan past metre 1000000; the line source is read no further");
      }
      return error(quoted(keyword) + " holds no class digit 1 to 6, as in " + quoted(kCurveExample) +
                   "; the line source is read no further");
    // A Carried failure is a train record cut short by the line source's error 15, told as a
    // warning and linked to where the line records ended; that link exists only if the line
    // failure was handled first.
    case Code::beyond_cell_array: {
      const int32_t position = failure.position_m.value_or(0);
      if (const auto* carried = std::get_if<failed::Carried>(&failure.facts)) {
        // Told at its own record in the line source; here only where the reading ends.
        Said said = located(position, static_cast<int32_t>(carried->cell));
        if (shared_.line_records_end) {
          said.related.push_back({{SourceFile::line, *shared_.line_records_end}, "the line source's error 15"});
        }
        return shared_.warn(Warning::train_reading_ended, failure.source, failure.place,
                            "the train source is read no further than this " + keyword +
                                ": the line source's error 15 ends the reading at the first signal or slowdown",
                            said);
      }
      // Reach gives how far the record reaches; the route length in the message is the end of the
      // table's train record.
      const int32_t reach = facts_of<failed::Reach>(failure).metres;
      const std::string lies_past = record_at(failure.keyword, position) + " lies past " +
                                    metres(last_position_within_cells(model_, reach)) + ", the last position ";
      const std::string route = metres(model_.table[kTrainRecord].end) + " route; the records after it are not read";
      if (failure.source == SourceFile::line) {
        // Kept so that a later train warning can point back to this line record.
        shared_.line_records_end = failure.place;
        return error(lies_past + "a record can take on this " + route +
                         ", and the train source only up to its first signal or slowdown",
                     located(position));
      }
      return error(lies_past + "it can take on this " + route, located(position));
    }
    case Code::sign_board_cell_taken:
    case Code::code_point_cell_taken:
    case Code::signal_cell_taken:
    case Code::speed_board_cell_taken:
      return cell_taken(failure, facts_of<failed::TakenCell>(failure).cell);
    case Code::warning_board_cell_taken:
    case Code::start_board_cell_taken:
    case Code::end_board_cell_taken:
    case Code::orientation_board_cell_taken:
      return slowdown_failed(failure, facts_of<failed::Slowdown>(failure).slowdown);
    // The position is value 1 of the record and must be a multiple of the cell length.
    case Code::station_position_not_multiple_of_50: {
      const int32_t position = failure.position_m.value_or(0);
      Said said = write_multiple(1, position, kCellLength);
      said.position_m = position;
      return error(metres(position), said);
    }
    // The length is value 3 and must be a multiple of 100; the station's position is shown with
    // it.
    case Code::station_length_not_multiple_of_100: {
      const auto length = static_cast<int32_t>(facts_of<failed::Value>(failure).value);
      Said said = write_multiple(3, length, 100);
      said.position_m = failure.position_m;
      return error("the length is " + metres(length), said);
    }
    case Code::stop_point_too_early:
    case Code::station_too_close:
    case Code::too_many_stations:
      return station_failed(failure, facts_of<failed::Station>(failure));
    default:
      return error("");
  }
}

// Only the four single-cell codes arrive here; signal_cell_taken keeps the default taker through
// the default branch.
void AuthorChecks::cell_taken(const Failure& failure, int64_t cell) {
  CellTaker taker = CellTaker::signal;
  switch (failure.code) {
    case BuildErrorCode::sign_board_cell_taken:
      taker = CellTaker::sign_board;
      break;
    case BuildErrorCode::code_point_cell_taken:
      taker = CellTaker::code_point;
      break;
    case BuildErrorCode::speed_board_cell_taken:
      taker = CellTaker::speed_board;
      break;
    default:
      break;
  }
  Said said = holder_said(failure.position_m, cell);
  where_it_fits(said, taker, failure.position_m.value_or(0));
  shared_.error(failure.code, failure.source, failure.place,
                "cell " + std::to_string(cell) + " already holds " + shared_.holder_of(model_, cell, failure.source),
                said);
}

// A related record is added only when shared_ knows which record placed the cell; the marker is
// named from what the cell holds now.
Said AuthorChecks::holder_said(std::optional<int32_t> position_m, int64_t cell) const {
  Said said = located(position_m, static_cast<int32_t>(cell));
  if (const std::optional<RecordRef> holder = shared_.placed_by(cell)) {
    said.related.push_back(
        {*holder, "the record that put " +
                      std::string(marker_name(model_.cells.at(static_cast<size_t>(cell)).marker,
                                              MarkerWording::in_sentence)) +
                      " into cell " + std::to_string(cell)});
  }
  return said;
}

// Offers up to two positions, the free one before first; when neither exists the Said is left
// without hint or rewrite.
void AuthorChecks::where_it_fits(Said& said, CellTaker taker, int32_t position_m, const SlowdownRecord& slowdown,
                                 std::span<const int64_t> own) const {
  const FreePositions fit = nearest_free_positions(model_, taker, position_m, slowdown, own);
  std::vector<std::string> positions;
  for (const auto& at : {fit.before_m, fit.after_m}) {
    if (at) positions.push_back(std::to_string(*at));
  }
  if (positions.empty()) return;
  said.hint = positions.size() == 1
                  ? "write " + positions[0] + ", the nearest position where all its cells are free"
                  : "write " + positions[0] + " or " + positions[1] + ", the nearest positions where all its cells are free";
  // Every record that can find its cell taken has its position as its first value.
  said.rewrite = Rewrite{Rewrite::Where::field, 1, std::move(positions)};
}

// Each board is told at its own position, while free positions are sought for the whole slowdown
// from its start.
void AuthorChecks::slowdown_failed(const Failure& failure, const SlowdownRecord& slowdown) {
  const SlowdownCells cells = slowdown_cells(slowdown);
  // After an orientation board's failure the other boards stand: moved, they go with it.
  std::vector<int64_t> own;
  if (failure.code == BuildErrorCode::orientation_board_cell_taken) {
    if (cells.warned) own.push_back(cells.warning);
    own.push_back(cells.start);
    own.push_back(cells.end);
  }
  // Told where the board that found its cell taken stands.
  const auto told = [&](int64_t cell, const std::string& detail, int64_t board_m) {
    Said said = holder_said(static_cast<int32_t>(board_m), cell);
    where_it_fits(said, CellTaker::slowdown, slowdown.start_m, slowdown, own);
    shared_.error(failure.code, failure.source, failure.place,
                  detail + shared_.holder_of(model_, cell, SourceFile::train), said);
  };
  const auto board_in = [](int64_t cell, const std::string& board) {
    return board + " falls in cell " + std::to_string(cell) + ", which already holds ";
  };
  switch (failure.code) {
    case BuildErrorCode::warning_board_cell_taken:
      return told(cells.warning, board_in(cells.warning, "the warning board 1200 m before the slowdown"),
                  int64_t{slowdown.start_m} - kWarningDistance);
    case BuildErrorCode::start_board_cell_taken:
      return told(cells.start, board_in(cells.start, "the start board"), slowdown.start_m);
    case BuildErrorCode::end_board_cell_taken: {
      // Summed in 64 bits so that a large start and length cannot overflow int32.
      const int64_t end = int64_t{slowdown.start_m} + slowdown.length_m;
      return told(cells.end, board_in(cells.end, "the end board at " + metres(end)), end);
    }
    default:
      break;
  }
  // An orientation board: the first of the four cells found taken.
  for (int64_t cell = cells.first_orientation; cell > cells.first_orientation - kOrientationBoards; --cell) {
    if (model_.cells.at(static_cast<size_t>(cell)).is_free()) continue;
    return told(cell,
                "the four orientation boards need cells " + std::to_string(cells.first_orientation) + " to " +
                    std::to_string(cells.first_orientation - kOrientationBoards + 1) + ", and cell " +
                    std::to_string(cell) + " already holds ",
                cell * kCellLength);
  }
}

void AuthorChecks::station_failed(const Failure& failure, const failed::Station& facts) {
  const int32_t number = facts.number;
  const TableRecord& station = model_.table.at(static_cast<size_t>(number));
  const auto error = [&](const std::string& detail, int32_t position_m, Said said = {}) {
    said.position_m = position_m;
    shared_.error(failure.code, failure.source, failure.place, detail, said);
  };
  switch (failure.code) {
    case BuildErrorCode::stop_point_too_early:
      return error(station_named(number, station) + " ends at " + metres(station.end) +
                       ", so its stop point would fall in cell 1 or before; it must end beyond 100 m",
                   station.position);
    case BuildErrorCode::too_many_stations: {
      // The sign floor falls by one for each sign board, so boards is the count of boards, and the
      // table has room for sign_floor - 2 stations.
      const int32_t boards = kSignFloorStart - facts.sign_floor;
      return error("station " + std::to_string(number) + " is one too many: with " + std::to_string(boards) +
                       " sign boards in the line source the table holds " + std::to_string(facts.sign_floor - 2) +
                       " stations",
                   station.position);
    }
    default:
      break;
  }
  // Too close to the station before it.
  const TableRecord& previous = model_.table.at(static_cast<size_t>(number - 1));
  // station_places[k] is the place of station k + 1, so station number - 1 sits at index number -
  // 2; for station 3 with two places read, index 1 exists.
  const std::vector<SourcePlace>& places = shared_.station_places;
  const std::string earlier = station_named(number - 1, previous);
  const bool earlier_read = static_cast<size_t>(number - 1) <= places.size();
  const std::string line =
      earlier_read ? " (line " + std::to_string(places[static_cast<size_t>(number - 2)].line) + ")" : "";
  Said said;
  if (earlier_read) {
    said.related.push_back({{SourceFile::train, places[static_cast<size_t>(number - 2)]}, earlier});
  }
  std::string detail;
  // Checked in order: standing before, at the same position, overlapping, then a gap under 350 m;
  // the gap is computed in 64 bits.
  if (station.position < previous.position) {
    detail = station_named(number, station) + " at " + metres(station.position) + " stands before " + earlier + " at " +
             metres(previous.position) + line + ": stations must stand in route order";
  } else if (station.position == previous.position) {
    detail = station_named(number, station) + " stands at the same position as " + earlier + line +
             ": stations must stand in route order, 350 m apart";
  } else if (station.start < previous.end) {
    detail = station_named(number, station) + " starts at " + metres(station.start) + ", before " + earlier +
             " ends at " + metres(previous.end) + line;
    said.hint = "leave at least 350 m between them";
  } else {
    detail = station_named(number, station) + " starts at " + metres(station.start) + ", only " +
             metres(int64_t{station.start} - previous.end) + " after " + earlier + " ends at " + metres(previous.end) +
             line;
    said.hint = "leave at least 350 m between them";
  }
  error(detail, station.position, said);
}

// Told at each reference the line source wrote off the 50 m cells.
void AuthorChecks::km_references_off_grid() {
  // Empty entries are skipped, as are references whose position and value are both on the 50 m
  // grid.
  for (const auto& reference : shared_.km_references) {
    if (!reference || (reference->position_m % kCellLength == 0 && reference->value_m % kCellLength == 0)) continue;
    // A fix-it for the first of the two that is off; the other, if off too, is told again once it is fixed.
    const bool position_off = reference->position_m % kCellLength != 0;
    Said said = position_off ? write_multiple(1, reference->position_m, kCellLength)
                             : write_multiple(2, reference->value_m, kCellLength);
    said.hint = "both must be multiples of 50";
    shared_.error(BuildErrorCode::km_reference_not_multiple_of_50, SourceFile::line, reference->place,
                  quoted(reference->keyword) + " has route position " + metres(reference->position_m) +
                      " and kilometre value " + metres(reference->value_m),
                  said);
  }
}

void AuthorChecks::unreadable(const Failure& failure, const failed::Unreadable& facts) {
  // A detail that quotes no source text is passed as it is; one that quotes it is converted to
  // UTF-8 first.
  if (!facts.quotes_source) return shared_.error(failure.code, failure.source, failure.place, failure.detail);
  std::string detail = cp1252_to_utf8(failure.detail);
  std::optional<SourcePlace> place = failure.place;
  // What failed on a later line is still this record's fault: it ran short of values.
  Said said;
  // When the failure's line lies past the record's own line, the error moves to the record and the
  // failing field becomes a related place.
  if (place && facts.record && place->line > facts.record->line) {
    detail += " on line " + std::to_string(place->line) +
              ": this record has fewer values than it takes, so its reading ran on into the lines after it";
    said.related.push_back({{failure.source, *place}, "the field whose reading failed"});
    place = facts.record;
  }
  shared_.error(failure.code, failure.source, place, detail, said);
}

// Errors 11 to 13, found after the reading: told at the signal or slowdown they serve.
void AuthorChecks::derived_code_point_failed(const Failure& failure) {
  // Integer division gives the cell: a position of 1230 m with 50 m cells gives cell 24.
  const int32_t position = failure.position_m.value_or(0);
  const int32_t cell = position / kCellLength;
  std::optional<RecordRef> record = shared_.placed_by(cell);
  std::string detail;
  switch (failure.code) {
    case BuildErrorCode::no_code_point_before_signal:
      detail = "the signal in cell " + std::to_string(cell) +
               " stands within 1000 m before a slowdown warning board and needs a code point in cell " +
               std::to_string(cell - 1) + " or " + std::to_string(cell - 2) + ", but both are taken";
      break;
    case BuildErrorCode::no_code_point_before_slowdown:
      detail = "the slowdown whose start board stands in cell " + std::to_string(cell) +
               " needs a code point in each group of three cells 250, 550 and 900 m before it, but one group is "
               "all taken";
      break;
    default:
      // The default branch is the along-slowdown code: a slowdown end in the cell means the signal
      // after it lacks its code point.
      if (model_.cells[static_cast<size_t>(cell)].marker == kSlowdownEnd) {
        detail = "the first signal after the slowdown that ends in cell " + std::to_string(cell) +
                 " needs a code point in one of the two cells before it, but both are taken";
      } else {
        detail = "the slowdown needs a code point every 400 m along it, but cell " + std::to_string(cell) +
                 " and the cells on either side are taken";
        // The slowdown whose walk reached this cell started at the nearest start board before it.
        for (int32_t back = cell; back >= 0 && !record; --back) {
          if (model_.cells[static_cast<size_t>(back)].marker == kSlowdownStart) record = shared_.placed_by(back);
        }
      }
      break;
  }
  shared_.error(failure.code, record ? record->source : SourceFile::none,
                record ? std::optional<SourcePlace>(record->place) : std::nullopt, detail,
                located(position, cell));
}

// Errors 1250 and 1251: told at the record that put a value into cell 1.
void AuthorChecks::reserved_slot_used(const Failure& failure) {
  // Cell 1 is the compiler's own, so any record that placed a marker there is blamed; with no such
  // record, the detail names the value that was found set.
  const std::optional<RecordRef> record = shared_.placed_by(1);
  std::string detail;
  Said said;
  if (record) {
    detail = "this record puts " + std::string(marker_name(model_.cells.at(1).marker, MarkerWording::in_sentence)) +
             " into cell 1, whose values the compiler keeps for its own stamps";
    said.hint = "move it beyond the first 75 m";
  } else {
    detail = failure.code == BuildErrorCode::stamp_slot_used ? "value 1 of cell 1 or word 1 of record 85 is set"
                                                             : "value 2 of cell 1 or the time of record 85 is set";
  }
  shared_.error(failure.code, record ? record->source : SourceFile::none,
                record ? std::optional<SourcePlace>(record->place) : std::nullopt, detail, said);
}

}  // namespace scenario
