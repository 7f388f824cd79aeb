/*
 * Finds where a record refused for a taken cell could stand instead. cells_taken_at turns a record
 * kind and a position into the cells its placement would claim, using the same cell rules the
 * placement uses. nearest_free_positions walks the 50 m grid outward from the refused position in
 * both directions and tests each step with fits_at against the model's cells. The record's own
 * cells are passed along, so a slowdown's other boards do not block its new place.
 */
#include "compiler/free_positions.h"

#include <algorithm>

#include "compiler/cell_rules.h"
#include "compiler/line_placement.h"

namespace scenario {
namespace {

// The first cell a record may put a marker into: cell 1 holds the stamps.
constexpr int64_t kFirstMarkerCell = 2;

// The greatest multiple of 50 at or below `value`.
int64_t multiple_below(int64_t value) { return value - ((value % kCellLength) + kCellLength) % kCellLength; }

// True when every cell the record would take at `position_m` lies between cell 2 and the last cell
// and is free or already the record's own.
bool fits_at(const RouteModel& model, CellTaker taker, int64_t position_m, const SlowdownRecord& slowdown,
             std::span<const int64_t> own) {
  for (const int64_t cell : cells_taken_at(taker, position_m, slowdown)) {
    // One cell below 2 or past the last cell index rules out the whole position, whatever the
    // other cells hold.
    if (cell < kFirstMarkerCell || cell > model.last_cell_index()) return false;
    // A cell the record already holds counts as free even when the model marks it taken.
    if (std::find(own.begin(), own.end(), cell) != own.end()) continue;
    // The cast to size_t depends on the range test above having turned away every cell below 2.
    if (!model.cells[static_cast<size_t>(cell)].is_free()) return false;
  }
  return true;
}

}  // namespace

std::vector<int64_t> cells_taken_at(CellTaker taker, int64_t position_m, const SlowdownRecord& slowdown) {
  const auto position = static_cast<int32_t>(position_m);
  switch (taker) {
    case CellTaker::sign_board:
      return {sign_board_cell(position)};
    case CellTaker::speed_board:
      return {speed_board_cell(position)};
    case CellTaker::code_point:
      return {code_point_cell(position)};
    case CellTaker::signal:
      return {signal_cell(position)};
    case CellTaker::slowdown:
      break;
  }
  // The slowdown is moved to the tried position with its length and boards kept, so its board
  // cells are worked out anew there.
  SlowdownRecord moved = slowdown;
  moved.start_m = position;
  const SlowdownCells cells = slowdown_cells(moved);
  std::vector<int64_t> taken;
  // The warning board's cell is taken only when the slowdown has one.
  if (cells.warned) taken.push_back(cells.warning);
  taken.push_back(cells.start);
  taken.push_back(cells.end);
  if (cells.oriented) {
    // The orientation boards take kOrientationBoards cells, counting down from first_orientation.
    for (int i = 0; i < kOrientationBoards; ++i) taken.push_back(cells.first_orientation - i);
  }
  return taken;
}

FreePositions nearest_free_positions(const RouteModel& model, CellTaker taker, int32_t position_m,
                                     const SlowdownRecord& slowdown, std::span<const int64_t> own) {
  FreePositions found;
  // With no cells in the model, both positions stay empty.
  if (!model.has_cells()) return found;
  const int64_t last_position = last_position_within_cells(model, kRecordReach);
  // The multiples of 50 on either side of the position, never the position itself.
  const int64_t below = multiple_below(int64_t{position_m} - 1);
  // For position 120, below is multiple_below(119) = 100. For position 100, it is 50, so the
  // refused position is never tried. The walk starts no higher than the last accepted multiple of
  // 50 and stops below 0.
  for (int64_t at = std::min(below, multiple_below(last_position)); at >= 0; at -= kCellLength) {
    if (fits_at(model, taker, at, slowdown, own)) {
      found.before_m = static_cast<int32_t>(at);
      break;
    }
  }
  // For position 120 or 100, the upward walk starts at 150. The max with 0 keeps a negative
  // position, such as -120 (giving -100), from starting below the array.
  for (int64_t at = std::max<int64_t>(multiple_below(position_m) + kCellLength, 0); at <= last_position;
       at += kCellLength) {
    if (fits_at(model, taker, at, slowdown, own)) {
      found.after_m = static_cast<int32_t>(at);
      break;
    }
  }
  return found;
}

}  // namespace scenario
