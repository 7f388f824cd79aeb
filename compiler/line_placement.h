#pragma once

// Placing the line source's records into the cells and the table: kilometre
// references, mountain sections, speed-limit indicator boards and sign
// boards. Each placement returns its outcome: no error, or the build error
// that refused the record.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compiler/build_errors.h"
#include "compiler/route_model.h"
#include "compiler/value_codecs.h"

namespace scenario {

// Orders records 81 to 83 by route position, greatest first, and adds 100 to
// the kilometre value of every falling reference. Throws InputError when that
// value no longer fits.
void order_km_references(RouteModel& model);

// The turn per metre of the route plan in a curve of each class, class n at
// index n - 1: a radius of 10000, 5000, 2500, 1000, 500 and 333 m.
inline constexpr double kCurveClassTurns[] = {0.0001, 0.0002, 0.0004, 0.001, 0.002, 0.003};

// The class of a curve keyword: the first of the class digits it contains
// (see kCurveClassDigits); none without one.
std::optional<int32_t> curve_class_of(std::string_view field);

// A `montagna` record: a stretch of mountain scenery.
struct MountainSection {
  int32_t start_m = 0;
  int32_t end_m = 0;
  int32_t section_type = 0;  // above 10: the type less 10, with a marker in every fourth cell
};

// The sections recorded so far, 1-based, for joining a section to the one before.
struct MountainSections {
  std::array<int32_t, kMaxMountainSections + 1> starts{};
  std::array<int32_t, kMaxMountainSections + 1> ends{};
  int32_t count = 0;
};

// Records one mountain section and lays its type (and every fourth cell's
// marker for types above 10) into the cells. Cells beyond the array are
// passed over. Throws InputError for a section beyond the lists.
void place_mountain_section(RouteModel& model, MountainSections& sections, MountainSection section);

// The cell a speed-limit indicator board stands in: the one after the cell that holds its position.
int32_t speed_board_cell(int32_t position_m);

// Packs one speed-limit indicator board (see pack_speed_board) into the cell
// after its position. Returns speed_board_cell_taken, changing nothing, on an
// occupied cell. Throws InputError, changing nothing, when a packed value does
// not fit 16 bits.
BuildErrorCode place_speed_board(RouteModel& model, const SpeedBoard& board);

// A `cartello_indicatore` record: a board beside the track with a text.
struct SignBoard {
  int32_t position_m = 0;
  std::string text;  // Windows-1252
};

// The cell a sign board stands in: the one after the cell of its position.
int32_t sign_board_cell(int32_t position_m);

// Where a sign board went.
struct SignBoardOutcome {
  BuildErrorCode failure = BuildErrorCode::none;  // sign_board_cell_taken: nothing written
  // The table holds no more board texts: nothing written, and the record is
  // malformed input for the reader to refuse.
  bool table_full = false;
};

// Puts the board into its cell and its text into table record `sign_floor`,
// which then moves down one: board texts fill the table from record 80 down,
// and record 0 is never a board.
SignBoardOutcome place_sign_board(RouteModel& model, SignBoard board, int32_t& sign_floor);

}  // namespace scenario
