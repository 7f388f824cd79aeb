#pragma once

// Where a position lands in the 50 m cells. Every reader, placement and check
// takes its cells from these rules, so that no two of them can disagree.
// Halves go to the even neighbour (see nearest_even), which is why a board
// cell is not always the cell of its position plus one.

#include <cstdint>

#include "compiler/arithmetic.h"
#include "compiler/route_model.h"

namespace scenario {

// A position in cell lengths, p / 50, before it is rounded to a cell.
inline double in_cell_lengths(int64_t position_m) { return static_cast<double>(position_m) / kCellLength; }

// A distance in cell lengths as the cell it rounds to.
inline int64_t cell_nearest(double cell_lengths) { return static_cast<int64_t>(nearest_even(cell_lengths)); }

// The cell of a position: nearest-even(p / 50).
inline int64_t cell_of_position(int64_t position_m) { return cell_nearest(in_cell_lengths(position_m)); }

// The cell a board or a signal stands in, the one after the cell of its
// position: nearest-even(p / 50 + 1).
inline int64_t board_cell(int64_t position_m) { return cell_nearest(in_cell_lengths(position_m) + 1); }

// Where the record of a marker in `cell_index` lies, back from its cell:
// boards and signals stand in the cell after the one holding their position,
// the other markers in their own.
inline int32_t marker_source_position_m(int32_t cell_index, uint8_t marker) {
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

// How far past its position a record reaches, unless it says otherwise: its
// last cell must lie in the array.
inline constexpr int32_t kRecordReach = 100;

// The last position a record reaching `reach_m` past it can take: 50 * U - reach.
inline int64_t last_position_within_cells(const RouteModel& model, int32_t reach_m) {
  return int64_t{kCellLength} * model.last_cell_index() - reach_m;
}

// Within the cells: a record reaching `reach_m` past its position p keeps its
// last cell in the array when p + reach <= 50 * U.
inline bool within_cells(const RouteModel& model, int64_t position_m, int32_t reach_m) {
  return position_m <= last_position_within_cells(model, reach_m);
}

}  // namespace scenario
