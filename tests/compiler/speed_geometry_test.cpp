/*
 * Checks the speed rules. curve_radius_m maps a curve class to a radius, and curve_speed_kmh turns
 * that radius into the fastest speed the rule allows. check_speeds looks over a route read by
 * read_route and reports four things: curves run faster than allowed, speed boards that match no
 * nearby limit, slowdowns that slow nothing, and slowdowns that overlap. Each case writes line and
 * train text, reads it, and compares the source rows of the findings in the order check_speeds
 * returns them.
 */
#include "compiler/speed_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "source/built_in/line_data.h"
#include "source/built_in/train_data.h"
#include "source/text_writer.h"
#include "support/records_read.h"
#include "support/source_rows.h"

namespace scenario {
namespace {

using testing::level_line;
using testing::lines;
using testing::read_route;

// The rows given stand from line 3 on.
std::string train_for_speeds(std::initializer_list<std::string_view> rows) {
  // Rows 1 and 2 of the train text are the header and one adhesion row, so the first given row is
  // source row 3. Every expected row_lines value below counts from that.
  return lines({"[generale]", "aderenza, 0, 100"}) + lines(rows) + lines({"[fine]"});
}

TEST(SpeedGeometry, TheCurveSpeedRule) {
  // sqrt(R × 260 / 11.8) km/h.
  const struct {
    int32_t curve_class;
    double radius_m;
    double speed_kmh;
  } classes[] = {{1, 10000, 469.4}, {2, 5000, 331.9}, {3, 2500, 234.7},
                 {4, 1000, 148.4}, {5, 500, 105.0},  {6, 333.3, 85.7}};
  for (const auto& c : classes) {
    SCOPED_TRACE(c.curve_class);
    EXPECT_NEAR(curve_radius_m(c.curve_class), c.radius_m, 0.05);
    // For class 4: 1000 × 260 / 11.8 ≈ 22034, whose root is 148.4 km/h. The speed is worked from
    // curve_radius_m's own radius, so a wrong radius fails both checks.
    EXPECT_NEAR(curve_speed_kmh(curve_radius_m(c.curve_class), CurveSpeedRule{}), c.speed_kmh, 0.05);
  }
  // With 150 mm of cant, about 4.6 √R.
  EXPECT_NEAR(curve_speed_kmh(1000, {150, 100}), 4.603 * std::sqrt(1000.0), 0.01);
}

TEST(SpeedGeometry, ALineSpeedLimitFasterThanACurveAllows) {
  struct Case {
    const char* what;
    std::string line;
    std::string train;
    std::vector<int> curve_lines;  // of the curves told
    std::vector<int> row_lines;    // of the speed row told with each
  };
  // Class 6 (333.3 m) allows 85.7 km/h, so 90 is told and 85 is not. Class 5 (500 m) allows 105.0,
  // so only the 110 that starts at 3000 m and meets the curve at 4000 m is told. The last two
  // cases fix where the curve ends: a limit starting at 2250, inside 2000 to 2300, is told, while
  // one starting at 2300 is not.
  const Case cases[] = {
      {"90 km/h through 333 m", level_line(10000, {"curvad6, 2000, 300"}), train_for_speeds({"velocita, 0, 90"}), {5}, {3}},
      {"85 km/h through 333 m", level_line(10000, {"curvad6, 2000, 300"}), train_for_speeds({"velocita, 0, 85"}), {}, {}},
      {"100 and 110 km/h through 500 m", level_line(10000, {"curvas5, 2000, 300", "curvas5, 4000, 300"}),
       train_for_speeds({"velocita, 0, 100", "velocita, 3000, 110"}), {6}, {4}},
      {"a faster limit from inside the curve", level_line(10000, {"curvad6, 2000, 300"}),
       train_for_speeds({"velocita, 0, 60", "velocita, 2250, 100"}), {5}, {4}},
      {"a faster limit from the curve's end on", level_line(10000, {"curvad6, 2000, 300"}),
       train_for_speeds({"velocita, 0, 60", "velocita, 2300, 100"}), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::ReadRoute route = read_route(c.line, c.train);
    std::vector<int> curve_lines;
    std::vector<int> row_lines;
    for (const CurveTooFast& found : check_speeds(route.records).curves) {
      curve_lines.push_back(found.curve.at.place.line);
      row_lines.push_back(found.row.at.place.line);
    }
    EXPECT_EQ(curve_lines, c.curve_lines);
    EXPECT_EQ(row_lines, c.row_lines);
  }
  // Without the route plan the curves are not read, so there is nothing to hold.
  const testing::ReadRoute no_plan =
      read_route(level_line(10000, {"curvad6, 2000, 300"}), train_for_speeds({"velocita, 0, 90"}), /*with_plan=*/false);
  EXPECT_TRUE(check_speeds(no_plan.records).curves.empty());
}

TEST(SpeedGeometry, ASpeedBoardThatShowsNoneOfTheLineSpeedLimitByIt) {
  struct Case {
    const char* what;
    std::string_view board;
    std::string train;
    std::vector<int> row_lines;  // of the speed row each board is told against
    std::vector<bool> near;
  };
  // At 900 m the limit starting at the board, 80, is one of its speeds in either set. At 4100 m
  // the 60 that starts 50 m before matches neither 75 nor 80, so it is told as near. With rows at
  // 3900 and 4150 the nearer one, 80, decides. With only 3750, 350 m before, the limit in force is
  // told, not near.
  const Case cases[] = {
      {"the limit that starts at the board is one of its speeds", "indicatori_vmax, 900, 60, 80, 80, 0, , , , 0",
       train_for_speeds({"velocita, 0, 30", "velocita, 900, 80"}), {}, {}},
      {"or one of the other set's", "indicatori_vmax, 900, 60, 70, 70, 0, 80, 80, 80, 0",
       train_for_speeds({"velocita, 0, 30", "velocita, 900, 80"}), {}, {}},
      {"the limit that starts 50 m before it is not", "indicatori_vmax, 4100, 75, 80, 80, 0, , , , 0",
       train_for_speeds({"velocita, 0, 30", "velocita, 4050, 60"}), {4}, {true}},
      {"the nearest of two within 300 m", "indicatori_vmax, 4100, 75, 80, 80, 0, , , , 0",
       train_for_speeds({"velocita, 0, 30", "velocita, 3900, 60", "velocita, 4150, 80"}), {}, {}},
      {"none starts within 300 m: the limit in force there", "indicatori_vmax, 4100, 75, 80, 80, 0, , , , 0",
       train_for_speeds({"velocita, 0, 30", "velocita, 3750, 60"}), {4}, {false}},
      {"a board that shows no speed", "indicatori_vmax, 4100, 0, 0, 0, 1, , , , 0",
       train_for_speeds({"velocita, 0, 30"}), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::ReadRoute route = read_route(level_line(10000, {c.board}), c.train);
    std::vector<int> row_lines;
    std::vector<bool> near;
    for (const SpeedBoardDisagrees& found : check_speeds(route.records).boards) {
      // The single board row is source row 5 in every case.
      EXPECT_EQ(found.board.at.place.line, 5);
      row_lines.push_back(found.row.at.place.line);
      near.push_back(found.starts_near);
    }
    EXPECT_EQ(row_lines, c.row_lines);
    EXPECT_EQ(near, c.near);
  }
}

TEST(SpeedGeometry, SlowdownsThatSlowNothingOrOverlap) {
  struct Case {
    const char* what;
    std::string train;
    std::vector<int> not_slower;                 // lines of the slowdowns told
    std::vector<std::pair<int, int>> overlaps;  // later, earlier
  };
  // A slowdown is told when its speed is not below the line's: 80 or 90 against 80. In the fourth
  // case 80 is above the 60 in force at 3000 m but below the 100 that starts at 3100, within its
  // 150 m, so it is not told. Overlaps pair the later row with the earlier one: 3000 + 200 passes
  // 3150, while 3250 leaves 50 m clear.
  const Case cases[] = {
      {"slower than the line", train_for_speeds({"velocita, 0, 80", "rallentamento, 3000, 60, 150, 0, 0, 0"}), {}, {}},
      {"as fast as the line", train_for_speeds({"velocita, 0, 80", "rallentamento, 3000, 80, 150, 0, 0, 0"}), {4}, {}},
      {"faster than the line", train_for_speeds({"velocita, 0, 80", "rallentamento, 3000, 90, 150, 0, 0, 0"}), {4}, {}},
      {"slower than a faster limit that starts inside it",
       train_for_speeds({"velocita, 0, 60", "velocita, 3100, 100", "rallentamento, 3000, 80, 150, 0, 0, 0"}), {}, {}},
      {"two that overlap",
       train_for_speeds({"velocita, 0, 80", "rallentamento, 3000, 30, 200, 0, 0, 0", "rallentamento, 3150, 30, 400, 0, 0, 0"}),
       {},
       {{5, 4}}},
      {"two 50 m apart",
       train_for_speeds({"velocita, 0, 80", "rallentamento, 3000, 30, 200, 0, 0, 0", "rallentamento, 3250, 30, 400, 0, 0, 0"}),
       {},
       {}},
      {"one inside another, written later",
       train_for_speeds({"velocita, 0, 80", "rallentamento, 4000, 30, 1000, 0, 0, 0", "rallentamento, 4300, 30, 100, 0, 0, 0"}),
       {},
       {{5, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::ReadRoute route = read_route(level_line(10000, {}), c.train);
    // Reading must succeed, so that empty findings come from the check and not from a failed read.
    ASSERT_FALSE(route.reading.error.is_set());
    const SpeedFindings found = check_speeds(route.records);
    std::vector<int> not_slower;
    for (const SlowdownNotSlower& slowdown : found.slowdowns) not_slower.push_back(slowdown.slowdown.at.place.line);
    std::vector<std::pair<int, int>> overlaps;
    for (const SlowdownsOverlap& overlap : found.overlaps) {
      overlaps.emplace_back(overlap.later.at.place.line, overlap.earlier.at.place.line);
    }
    EXPECT_EQ(not_slower, c.not_slower);
    EXPECT_EQ(overlaps, c.overlaps);
  }
}

TEST(SpeedGeometry, TheBuiltInLineIsRunWithinItsCurvesBoardsAndSlowdown) {
  const testing::ReadRoute route =
      read_route(render_text_file(line_source_lines()), render_text_file(train_source_lines()));
  const SpeedFindings found = check_speeds(route.records);
  EXPECT_TRUE(found.curves.empty());
  EXPECT_TRUE(found.boards.empty());
  EXPECT_TRUE(found.slowdowns.empty());
  EXPECT_TRUE(found.overlaps.empty());
  // Its 85 km/h through the 333 m curve at 24450 m is within the rule, by 0.7 km/h.
  EXPECT_EQ(route.records.curves.size(), 93U);
  EXPECT_EQ(route.records.speed_boards.size(), 3U);
}

}  // namespace
}  // namespace scenario
