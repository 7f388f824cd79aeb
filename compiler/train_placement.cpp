#include "compiler/train_placement.h"

#include <string>

#include "compiler/arithmetic.h"
#include "compiler/cell_access.h"
#include "compiler/cell_rules.h"

namespace scenario {
namespace {

constexpr int32_t kWarnedFrom = 1500;       // slowdowns nearer the start get no warning board

constexpr int32_t kStationSpacing = 350;     // clear track between one station's end and the next one's start
constexpr uint8_t kFirstUnstoppedKind = 25;  // stations of this kind and above have no stop point
constexpr int32_t kShortStation = 600;       // stations shorter than this keep no byte 4

}  // namespace

int64_t signal_cell(int32_t position_m) { return board_cell(position_m); }

std::vector<ApproachCell> signal_approach_cells(const SignalRecord& signal) {
  std::vector<ApproachCell> cells;
  const int64_t c = signal_cell(signal.position_m);
  for (int k = 1; k <= 4; ++k) {
    const int64_t approach = c - 2 * k;
    // A departure signal near the route start has fewer approach cells ahead of it.
    if (approach < 0) break;
    cells.push_back({approach, approach_code(combined_signal_type(signal), k)});
  }
  return cells;
}

namespace {

// The stop point stands in the cell before the one of the station's end.
double stop_in_cell_lengths(const TableRecord& station) { return in_cell_lengths(station.end) - 1; }

}  // namespace

std::optional<int64_t> station_stop_cell(const TableRecord& station) {
  const double stop = stop_in_cell_lengths(station);
  if (station.kind >= kFirstUnstoppedKind || !(stop > 1)) return std::nullopt;
  return cell_nearest(stop);
}

std::vector<ApproachCell> station_approach_cells(const TableRecord& station) {
  std::vector<ApproachCell> cells;
  if (station.kind >= kFirstUnstoppedKind || is_terminal_station_kind(station.kind)) return cells;
  const double stop = stop_in_cell_lengths(station);
  // The approach codes count down to the stop: 81 in the cell 100 m before the station's end.
  for (int k = 1; k <= 4; ++k) {
    const double approach = stop - k;
    if (approach > 1) cells.push_back({cell_nearest(approach), approach_code(kStationApproachTarget, k)});
  }
  return cells;
}

SlowdownCells slowdown_cells(const SlowdownRecord& slowdown) {
  const int64_t start_metres = slowdown.start_m;
  SlowdownCells cells;
  cells.warned = start_metres > kWarnedFrom;
  // Orientation boards only ever lead up to a warning board.
  cells.oriented = cells.warned && slowdown.orientation_boards != 0;
  cells.warning = board_cell(start_metres - kWarningDistance);
  cells.start = board_cell(start_metres);
  cells.end = board_cell(start_metres + slowdown.length_m);
  cells.first_orientation = cell_of_position(start_metres - kWarningDistance);
  return cells;
}

BuildErrorCode place_signal(RouteModel& model, const SignalRecord& record) {
  const int64_t c = signal_cell(record.position_m);
  Cell& signal = cell_at(model, c);
  if (!signal.is_free()) return BuildErrorCode::signal_cell_taken;
  signal.marker = kSignal;
  pack_signal(record, signal);

  for (const ApproachCell& approach : signal_approach_cells(record)) {
    model.cells[static_cast<size_t>(approach.cell)].approach_code = approach.code;
  }
  return BuildErrorCode::none;
}

BuildErrorCode place_slowdown(RouteModel& model, const SlowdownRecord& slowdown) {
  // Speed, flag and second value are copied into 16-bit fields, not combined:
  // one that does not fit is refused before any cell is written.
  const auto speed = nearest_even_as<int16_t>(slowdown.speed_kmh);
  const auto flag = nearest_even_as<int16_t>(slowdown.flag);
  const auto second_value = nearest_even_as<int16_t>(slowdown.second_value);
  const SlowdownCells cells = slowdown_cells(slowdown);
  const bool warned = cells.warned;
  const bool oriented = cells.oriented;

  // The warning, start and end cells are all checked before any is written; a
  // cell outside the array refuses the record where the check reaches it.
  const int64_t w = cells.warning;
  if (warned && !cell_at(model, w).is_free()) return BuildErrorCode::warning_board_cell_taken;
  const int64_t s = cells.start;
  if (!cell_at(model, s).is_free()) return BuildErrorCode::start_board_cell_taken;
  const int64_t e = cells.end;
  if (!cell_at(model, e).is_free()) return BuildErrorCode::end_board_cell_taken;

  Cell& end = cell_at(model, e);
  Cell& start = cell_at(model, s);
  end.marker = kSlowdownEnd;
  if (slowdown.second_value != 0) end.value2 = second_value;
  // A slowdown shorter than half a cell ends in its start cell, which keeps the start board.
  start.marker = kSlowdownStart;
  if (slowdown.second_value != 0) start.value2 = second_value;
  if (warned) {
    Cell& warning = cell_at(model, w);
    warning.marker = kSlowdownWarning;
    if (slowdown.second_value != 0) warning.value2 = second_value;
    warning.value1 = speed;
  }
  start.value1 = speed;
  start.value3 = flag;
  end.value1 = speed;
  end.value3 = flag;

  if (!oriented) return BuildErrorCode::none;
  const int64_t b = cells.first_orientation;
  for (int i = 0; i < kOrientationBoards; ++i) {
    if (!cell_at(model, b - i).is_free()) return BuildErrorCode::orientation_board_cell_taken;
  }
  for (int i = 0; i < kOrientationBoards; ++i) {
    Cell& board = cell_at(model, b - i);
    board.marker = kOrientationBoard;
    board.value1 = static_cast<int16_t>(i + 1);
    if (slowdown.second_value != 0) board.value2 = static_cast<int16_t>(i + 1);
  }
  return BuildErrorCode::none;
}

int32_t code_point_cell(int32_t position_m) { return static_cast<int32_t>(cell_of_position(position_m)); }

BuildErrorCode place_code_point(RouteModel& model, int32_t position_m, int32_t value) {
  Cell& cell = cell_at(model, code_point_cell(position_m));
  if (!cell.is_free()) return BuildErrorCode::code_point_cell_taken;
  if (value > 0) {
    cell.marker = kCodePoint;
    cell.value1 = low_16_bits(value);
  } else {
    cell.marker = kCodeOffPoint;
  }
  return BuildErrorCode::none;
}

StationOutcome place_station(RouteModel& model, int32_t number, int32_t length_m) {
  TableRecord& station = model.table.at(static_cast<size_t>(number));
  pack_station_extent(station, length_m);
  if (length_m < kShortStation) station.byte4 = 0;
  if (number == 1) {
    station.byte3 = 0;
    station.byte4 = 0;
  }

  StationOutcome outcome;
  if (station.kind < kFirstUnstoppedKind) {
    const std::optional<int64_t> stop = station_stop_cell(station);
    if (stop && !in_cell_array(model, *stop)) {
      throw InputError("station " + std::to_string(number) + " ends at " + std::to_string(station.end) +
                       " m, so its stop point would lie beyond the last cell, " +
                       std::to_string(model.last_cell_index()));
    }
    for (const ApproachCell& approach : station_approach_cells(station)) {
      cell_at(model, approach.cell).approach_code = approach.code;
    }
    if (!stop) {
      outcome.failure = BuildErrorCode::stop_point_too_early;
      return outcome;
    }
    outcome.stop_cell = static_cast<int32_t>(*stop);
    Cell& stop_point = cell_at(model, *outcome.stop_cell);
    stop_point.marker = kStopPoint;
    stop_point.value1 = low_16_bits(number);
  }

  if (number > 1 && int64_t{station.start} - kStationSpacing < model.table[static_cast<size_t>(number - 1)].end) {
    outcome.failure = BuildErrorCode::station_too_close;
  }
  return outcome;
}

}  // namespace scenario
