/*
 * Checks the route model's sizing and marker helpers: the last cell index worked out from a route
 * length, the cells and plan created from that length, which marker codes leave a cell free, and
 * how each marker is named as a label and in a sentence.
 */
#include "compiler/route_model.h"

#include <gtest/gtest.h>

namespace scenario {
namespace {

// Every case fits the length over 50, plus 140, rounded half to even: 43000 gives 1000, 125 gives
// 142.5 and so 142, and 0 gives 140.
TEST(RouteModel, LastCellIndexRoundsHalvesToEven) {
  struct Case {
    int32_t route_length;
    int32_t last_cell;
  };
  // 25 and 75 land on .5 exactly: 140.5 -> 140 and 141.5 -> 142.
  for (const Case& c : {Case{43000, 1000}, Case{25, 140}, Case{75, 142}, Case{125, 142}, Case{0, 140}}) {
    EXPECT_EQ(last_cell_index_for(c.route_length), c.last_cell) << "L = " << c.route_length;
  }
}

TEST(RouteModel, CreatesCellsAndPlanForRouteLength) {
  RouteModel model;
  model.create_cells(43000);
  model.create_plan(43000);
  EXPECT_EQ(model.last_cell_index(), 1000);
  // One cell for each index from 0 to the last, 1000, hence 1001; the plan's 50000 m is those 1000
  // cells of 50 m.
  EXPECT_EQ(model.cells.size(), 1001u);
  EXPECT_EQ(model.plan->last_metre(), 50000);
  EXPECT_EQ(model.plan->filled_metres(), 0);
  EXPECT_EQ(model.plan->entry(50000, 1), PlanEntry{PlanEmpty{}});
}

TEST(RouteModel, FreeCellHoldsNothingOrAMountainMarker) {
  for (int code = 0; code <= 14; ++code) {
    Cell cell;
    cell.marker = static_cast<uint8_t>(code);
    EXPECT_EQ(cell.is_free(), code == kNothing || code == kMountainMarker) << "marker " << code;
  }
}

// One name a marker, in two wordings: a listing's label and a message's phrase.
TEST(RouteModel, MarkerNamesAsALabelAndInASentence) {
  EXPECT_EQ(marker_name(kSpeedBoard), "speed board");
  EXPECT_EQ(marker_name(kSpeedBoard, MarkerWording::in_sentence), "a speed-limit indicator board");
  EXPECT_EQ(marker_name(kOrientationBoard), "orientation board");
  EXPECT_EQ(marker_name(kOrientationBoard, MarkerWording::in_sentence), "a slowdown orientation board");
  EXPECT_EQ(marker_name(kNothing), "nothing");
  EXPECT_EQ(marker_name(kNothing, MarkerWording::in_sentence), "a marker");
  EXPECT_EQ(marker_name(9), "unknown marker");
  EXPECT_EQ(marker_name(9, MarkerWording::in_sentence), "a marker");
}

}  // namespace
}  // namespace scenario
