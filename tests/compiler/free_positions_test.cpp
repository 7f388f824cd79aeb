/*
 * Tests nearest_free_positions, which looks for other places a refused record could go. Each case
 * reads a line source and a train source through read_route. It first asserts that the reading
 * stopped with the expected cell-taken error. Then it asks for the nearest multiples of 50 m below
 * and above the refused position at which every cell the record would take is free. The optional
 * before and after values are empty when no such position exists on that side. Later tests cover
 * leaving a slowdown's own boards out of the check and the upper end of the positions the readers
 * accept.
 */
#include "compiler/free_positions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/records_read.h"
#include "support/source_rows.h"

namespace scenario {
namespace {

using testing::level_line;
using testing::lines;
using testing::read_route;

// A train whose station stands from 1300 to 1900 m, its stop point in cell 37.
std::string train_by_station_at_1600(std::initializer_list<std::string_view> rows) {
  // The rows go after the station section and before "[fine]", so each case's own records are read
  // after the station.
  return lines({"[generale]", "[aderenze]", "aderenza, 0, 100", "[vel_limite]", "velocita, 0, 80", "[stazioni]",
                "stazione, 1600, 7, 300, 0,0,0, 0,0,0,0,0,0,0, 10,0,0, A"}) +
         lines(rows) + lines({"[fine]"});
}

TEST(FreePositions, TheNearestMultiplesOf50WhereEveryCellOfTheRecordIsFree) {
  struct Case {
    const char* what;
    std::string line;
    std::string train;
    // The build error the reading must end with; the search is only run once the record has been
    // refused.
    BuildErrorCode refused;
    CellTaker taker;
    int32_t position_m;
    SlowdownRecord slowdown;
    // Empty means no free position on that side.
    std::optional<int32_t> before_m;
    std::optional<int32_t> after_m;
  };
  const Case cases[] = {
      {"a signal on a sign board's cell", level_line(5000, {"cartello_indicatore, 1000, (X)"}),
       train_by_station_at_1600({"segnale, 1000, 1,4,1, 0,0, 0,0,0,0, 0"}), BuildErrorCode::signal_cell_taken, CellTaker::signal,
       1000, {}, 950, 1050},
      {"three boards in a row", level_line(5000, {"cartello_indicatore, 950, (X)", "cartello_indicatore, 1000, (Y)",
                                           "cartello_indicatore, 1050, (Z)"}),
       train_by_station_at_1600({"segnale, 1000, 1,4,1, 0,0, 0,0,0,0, 0"}), BuildErrorCode::signal_cell_taken, CellTaker::signal,
       1000, {}, 900, 1100},
      {"off the cells' grid, the multiples on either side",
       level_line(5000, {"cartello_indicatore, 1000, (X)", "cartello_indicatore, 1050, (Y)"}),
       train_by_station_at_1600({"segnale, 1020, 1,4,1, 0,0, 0,0,0,0, 0"}), BuildErrorCode::signal_cell_taken, CellTaker::signal,
       1020, {}, 950, 1100},
      {"none before cell 2: cell 1 carries the stamps",
       level_line(5000, {"cartello_indicatore, 50, (X)", "cartello_indicatore, 100, (Y)"}),
       train_by_station_at_1600({"segnale, 100, 1,4,1, 0,0, 0,0,0,0, 0"}), BuildErrorCode::signal_cell_taken, CellTaker::signal,
       100, {}, std::nullopt, 150},
      {"a code point takes the cell of its position", level_line(5000, {}),
       train_by_station_at_1600({"segnale, 950, 1,4,1, 0,0, 0,0,0,0, 0", "abbattimento, 1000, 40"}),
       BuildErrorCode::code_point_cell_taken, CellTaker::code_point, 1000, {}, 950, 1050},
      {"a speed board", level_line(5000, {"cartello_indicatore, 2000, (X)", "indicatori_vmax, 2000, 60,80,80,0, ,,,0"}),
       train_by_station_at_1600({}), BuildErrorCode::speed_board_cell_taken, CellTaker::speed_board, 2000, {}, 1950, 2050},
      {"a sign board", level_line(5000, {"indicatori_vmax, 2000, 60,80,80,0, ,,,0", "cartello_indicatore, 2000, (X)"}),
       train_by_station_at_1600({}), BuildErrorCode::sign_board_cell_taken, CellTaker::sign_board, 2000, {}, 1950, 2050},
      {"a slowdown's warning board on the stop point: every board moves with it", level_line(5000, {}),
       train_by_station_at_1600({"rallentamento, 3000, 30, 150, 1, 0, 0"}), BuildErrorCode::warning_board_cell_taken,
       CellTaker::slowdown, 3000, {3000, 30, 150, 1, 0, 0}, 2950, 3050},
      {"its four orientation boards too", level_line(5000, {}), train_by_station_at_1600({"rallentamento, 3000, 30, 150, 1, 1, 0"}),
       BuildErrorCode::warning_board_cell_taken, CellTaker::slowdown, 3000, {3000, 30, 150, 1, 1, 0}, 2950, 3250},
      {"an end board on a signal", level_line(5000, {}),
       train_by_station_at_1600({"segnale, 3100, 1,4,1, 0,0, 0,0,0,0, 0", "rallentamento, 2000, 30, 1100, 1, 0, 0"}),
       BuildErrorCode::end_board_cell_taken, CellTaker::slowdown, 2000, {2000, 30, 1100, 1, 0, 0}, 1950, 2050},
  };
  // ASSERT_EQ ends the whole test at the first case whose reading is not refused as expected.
  // SCOPED_TRACE names that case in the failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::ReadRoute route = read_route(c.line, c.train);
    ASSERT_EQ(route.reading.error.code, c.refused);
    const FreePositions fit = nearest_free_positions(route.model, c.taker, c.position_m, c.slowdown);
    EXPECT_EQ(fit.before_m, c.before_m);
    EXPECT_EQ(fit.after_m, c.after_m);
  }
}

TEST(FreePositions, ASlowdownRefusedForAnOrientationBoardMayMoveOntoItsOwnBoards) {
  // The signal in cell 44 takes one of the orientation boards' cells 46 to
  // 43; the warning (47), start (71) and end (74) boards stay placed.
  const testing::ReadRoute route = read_route(
      level_line(5000, {}), train_by_station_at_1600({"segnale, 2150, 1,4,1, 0,0, 0,0,0,0, 0", "rallentamento, 3500, 30, 150, 1, 1, 0"}));
  // The slowdown is refused at 3500 m for an orientation board's cell. It can only be moved when
  // the reading reports exactly that error.
  ASSERT_EQ(route.reading.error.code, BuildErrorCode::orientation_board_cell_taken);
  const SlowdownRecord slowdown{3500, 30, 150, 1, 1, 0};
  // The cells come in this order: warning, start and end boards, then the four orientation boards
  // from the farthest to the nearest.
  EXPECT_EQ(cells_taken_at(CellTaker::slowdown, 3500, slowdown), (std::vector<int64_t>{47, 71, 74, 46, 45, 44, 43}));
  // Cells the record already holds, passed so that a new position may reuse them because the
  // record leaves them when it moves.
  const std::vector<int64_t> own = {47, 71, 74};

  // At 3600 m one of its orientation boards would stand over its own warning board in cell 47.
  const FreePositions fit = nearest_free_positions(route.model, CellTaker::slowdown, 3500, slowdown, own);
  EXPECT_EQ(fit.before_m, 3300);
  EXPECT_EQ(fit.after_m, 3600);
  // Held to the cells as they stand, its own boards are in the way up to 3750 m.
  EXPECT_EQ(nearest_free_positions(route.model, CellTaker::slowdown, 3500, slowdown).after_m, 3750);
}

// The model is built by hand, with no reading, to test the upper bound alone.
TEST(FreePositions, NoneBeyondTheLastPositionTheReadersAccept) {
  // 50 * 240 - 100 = 11900 m is the last position a record can take on this line.
  RouteModel model;
  model.create_cells(5000);
  model.cells[238].marker = kSignBoard;  // where a signal at 11850 m would stand
  // Only cell 238 is taken, so 11800 m below and 11900 m (cell 239) above are both free.
  const FreePositions fit = nearest_free_positions(model, CellTaker::signal, 11850, {});
  EXPECT_EQ(fit.before_m, 11800);
  EXPECT_EQ(fit.after_m, 11900);
  model.cells[239].marker = kSignBoard;
  // With cell 239 taken too, the next multiple is 11950 m, which lies beyond 11900 m, so no
  // position is found above.
  EXPECT_EQ(nearest_free_positions(model, CellTaker::signal, 11850, {}).after_m, std::nullopt);
}

}  // namespace
}  // namespace scenario
