#pragma once

// Placing the train source's records into the cells and the table: signals,
// slowdowns, code points and stations. Each placement returns its outcome: no
// error, or the build error that refused the record.

#include <cstdint>
#include <optional>
#include <vector>

#include "compiler/build_errors.h"
#include "compiler/route_model.h"
#include "compiler/value_codecs.h"

namespace scenario {

// The cell a signal stands in: the one after the cell that holds its position.
int64_t signal_cell(int32_t position_m);

// A cell that an approach code is written into, whatever the cell holds.
struct ApproachCell {
  int64_t cell = 0;
  uint8_t code = 0;
};
// A signal's four approach codes, 100 to 400 m before its cell, nearest
// first; those that would fall before cell 0 are left out.
std::vector<ApproachCell> signal_approach_cells(const SignalRecord& signal);

// Places the signal (see pack_signal), with the approach codes of its
// combined type in the four even cells before it; returns signal_cell_taken,
// writing nothing, on an
// occupied cell. Approach codes that would fall before cell 0 are left out;
// a signal cell outside the array throws InputError.
BuildErrorCode place_signal(RouteModel& model, const SignalRecord& signal);

// A `rallentamento` record: a stretch run at reduced speed, with its boards.
struct SlowdownRecord {
  int32_t start_m = 0;
  int32_t speed_kmh = 0;
  int32_t length_m = 0;
  int32_t flag = 0;                // copied to the start and end boards
  int32_t orientation_boards = 0;  // not 0: four orientation boards lead up to the warning board
  int32_t second_value = 0;        // not 0: copied to every board, and numbers the orientation boards
};

// Where the boards of a slowdown stand.
struct SlowdownCells {
  bool warned = false;  // a warning board 1200 m ahead, for slowdowns beyond the first 1500 m
  int64_t warning = 0;
  int64_t start = 0;
  int64_t end = 0;
  bool oriented = false;          // four orientation boards lead up to the warning board
  int64_t first_orientation = 0;  // the nearest of them; the others stand in the three cells before it
};
inline constexpr int kOrientationBoards = 4;
inline constexpr int32_t kWarningDistance = 1200;  // metres from the warning board to the slowdown

SlowdownCells slowdown_cells(const SlowdownRecord& slowdown);

// Places the boards of the slowdown; returns warning_board_cell_taken,
// start_board_cell_taken or end_board_cell_taken (nothing written) or
// orientation_board_cell_taken (the other boards stay) on an occupied cell.
// A board cell outside the array throws InputError before anything is written.
BuildErrorCode place_slowdown(RouteModel& model, const SlowdownRecord& slowdown);

// The cell an `abbattimento` record (a code point) stands in: the cell of its
// position, not the one after.
int32_t code_point_cell(int32_t position_m);

// Places a code point: a positive value makes a code point of it, any other a
// code-off point. Returns code_point_cell_taken, writing nothing, on an
// occupied cell; a cell outside the array throws InputError.
BuildErrorCode place_code_point(RouteModel& model, int32_t position_m, int32_t value);

// The cell of a station's stop point, the cell before the one of its end;
// none for the kinds that have none, or when it would fall in cell 1 or
// before (error 24). The station's area must be laid out.
std::optional<int64_t> station_stop_cell(const TableRecord& station);
// The approach codes counting down to a station's stop, 100 to 250 m before
// its end, nearest first: none for the terminal kinds and the kinds without
// a stop point, and none in cell 1 or before.
std::vector<ApproachCell> station_approach_cells(const TableRecord& station);

// Where a station went.
struct StationOutcome {
  // stop_point_too_early (its approach codes written, no stop point) or
  // station_too_close (written whole); none when placed.
  BuildErrorCode failure = BuildErrorCode::none;
  std::optional<int32_t> stop_cell;  // none for the kinds that have no stop point
};

// Lays out station `number`, whose row the reader has read into table record
// `number`, `length_m` being the length the row gave: derives its area from
// the kind, clears the bytes the first station and short ones do not keep,
// and puts its stop point, with the approach codes before it, into the
// cells. Throws InputError when the stop point would lie past the last cell.
StationOutcome place_station(RouteModel& model, int32_t number, int32_t length_m);

}  // namespace scenario
