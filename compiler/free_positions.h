#pragma once

// Where a record refused for a taken cell would fit: the nearest positions on
// the 50 m cells, before and after its own, at which every cell it takes is
// free, found with the cell rules its placement uses.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "compiler/route_model.h"
#include "compiler/train_placement.h"

namespace scenario {

// The records whose placement refuses a cell that is not free (errors 6, 7
// and 16 to 21).
enum class CellTaker : uint8_t { sign_board, speed_board, code_point, signal, slowdown };

// The cells a record takes at `position_m`: a slowdown's boards (the
// slowdown moved there, its length and its boards kept), the others' one
// cell. Approach codes are written whatever a cell holds, so they take none.
std::vector<int64_t> cells_taken_at(CellTaker taker, int64_t position_m, const SlowdownRecord& slowdown = {});

struct FreePositions {
  std::optional<int32_t> before_m;
  std::optional<int32_t> after_m;
};

// The nearest multiples of 50 below and above `position_m` at which every
// cell the record takes is free, lies in the array and is not cell 0 or 1
// (cell 1 carries the compiler's stamps), and which the readers' range test
// accepts. `own` are cells the record itself already holds (a slowdown
// refused for an orientation board keeps its other boards): they count as
// free.
FreePositions nearest_free_positions(const RouteModel& model, CellTaker taker, int32_t position_m,
                                     const SlowdownRecord& slowdown = {}, std::span<const int64_t> own = {});

}  // namespace scenario
