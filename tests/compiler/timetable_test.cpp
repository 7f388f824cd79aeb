#include "compiler/timetable.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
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

using testing::lines;
using testing::read_route;

// A 10000 m line with the gradient given throughout.
std::string line_at_gradient(int gradient) {
  return lines({"[generale]", "lunghezza percorso, 10000", "[pendenze]",
                "pendenza, 0, " + std::to_string(gradient), "[fine]"});
}

// Stations of a kind without a stop point stop at their own position.
std::string timed_station(int position, int stop_s, std::string_view time, std::string_view name) {
  return "stazione, " + std::to_string(position) + ", 30, 200, 0,0,0, 0,0,0,0,0,0," + std::to_string(stop_s) +
         ", " + std::string(time) + ", " + std::string(name);
}

std::string train_for_timetable(std::initializer_list<std::string> rows) {
  std::string text = lines({"[generale]", "aderenza, 0, 100"});
  for (const std::string& row : rows) text += lines({row});
  return text + lines({"[fine]"});
}

// Pulls away and brakes at 0.5 m/s² on level track: 90 km/h (25 m/s) is
// reached in 50 s over 625 m, and left in as much.
constexpr TrainModel kPullAndBrakeAtHalf{0.5, 0.5};

std::vector<std::optional<int32_t>> running_times_of(const std::string& line, const std::string& train,
                                                  const TrainModel& model = kPullAndBrakeAtHalf) {
  const testing::ReadRoute route = read_route(line, train);
  EXPECT_FALSE(route.reading.error.is_set());
  std::vector<std::optional<int32_t>> times;
  for (const TimetableRun& run : timetable_runs(route.model, static_cast<int32_t>(route.records.stations.size()), model)) {
    times.push_back(run.running_s);
  }
  return times;
}

TEST(Timetable, LeastRunningTimesFromTheSpeedLimitsTheSlowdownsAndTheGradient) {
  const std::string a = timed_station(0, 0, "10,0,0", "A");
  const std::string b = timed_station(3000, 0, "10,5,0", "B");
  struct Case {
    const char* what;
    std::string line;
    std::string train;
    std::vector<std::optional<int32_t>> expected;
  };
  const Case cases[] = {
      // 50 s up to speed, 1750 m at 25 m/s (70 s), 50 s braking.
      {"level track at 90 km/h", line_at_gradient(0), train_for_timetable({"velocita, 0, 90", a, b}), {170}},
      // Braking to 12.5 m/s over 468.75 m before the slowdown (25 s), 200 m
      // through it (16 s), 25 s to pull away again: 190.5 s in all.
      {"a slowdown at 45 km/h from 1500 to 1700 m", line_at_gradient(0),
       train_for_timetable({"velocita, 0, 90", a, b, "rallentamento, 1500, 45, 200, 0, 0, 0"}), {190}},
      // Up 10 per mille: pulling away at 0.4019 m/s² takes 62.20 s over
      // 777.56 m, braking at 0.5981 m/s² 41.80 s over 522.49 m; 67.998 s between.
      {"climbing at 10 per mille", line_at_gradient(10), train_for_timetable({"velocita, 0, 90", a, b}), {172}},
      {"a speed limit of 0 km/h on the way", line_at_gradient(0),
       train_for_timetable({"velocita, 0, 90", "velocita, 1000, 0", "velocita, 1500, 90", a, b}), {std::nullopt}},
      // Through a timed station with no stop time at full speed: 85 s to it, 85 s on.
      {"a timed station run through", line_at_gradient(0),
       train_for_timetable({"velocita, 0, 90", a, timed_station(1500, 0, "10,2,0", "P"), b}), {85, 85}},
      // Untimed stations are run through and make no run of their own.
      {"an untimed station", line_at_gradient(0),
       train_for_timetable({"velocita, 0, 90", a, timed_station(1500, 60, "0,0,0", "P"), b}), {170}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(running_times_of(c.line, c.train), c.expected);
  }
}

TEST(Timetable, RunsBetweenTimedStationsWithTheStopAtTheEnd) {
  const testing::ReadRoute route =
      read_route(line_at_gradient(0), train_for_timetable({"velocita, 0, 90", timed_station(0, 0, "10,0,0", "A"),
                                         timed_station(3000, 60, "10,6,0", "B"), timed_station(6000, 60, "10,9,0", "C")}));
  const std::vector<TimetableRun> runs = timetable_runs(route.model, 3, kPullAndBrakeAtHalf);
  // The last station's time is its arrival: its stop time is not counted.
  const std::vector<TimetableRun> expected = {
      {{1, 36000, 0, 0, true}, {2, 36360, 60, 3000, true}, 360, 170},
      {{2, 36360, 60, 3000, true}, {3, 36540, 0, 6000, true}, 180, 170},
  };
  EXPECT_EQ(runs, expected);
  EXPECT_EQ(runs[0].margin_s(), 130);
  EXPECT_EQ(runs[1].margin_s(), 10);
  EXPECT_TRUE(check_timetable(runs).empty());
}

TEST(Timetable, FindingsOfTimesGoingBackAndRunsTooShort) {
  const auto findings = [](std::string_view b_time) {
    const testing::ReadRoute route =
        read_route(line_at_gradient(0), train_for_timetable({"velocita, 0, 90", timed_station(0, 0, "10,0,0", "A"),
                                           timed_station(3000, 0, std::string(b_time), "B")}));
    std::vector<TimetableFinding::Kind> kinds;
    std::vector<std::optional<int64_t>> margins;
    for (const TimetableFinding& finding : check_timetable(timetable_runs(route.model, 2, kPullAndBrakeAtHalf))) {
      kinds.push_back(finding.kind);
      margins.push_back(finding.run.margin_s());
    }
    return std::make_pair(kinds, margins);
  };
  using Kind = TimetableFinding::Kind;
  using Found = std::pair<std::vector<Kind>, std::vector<std::optional<int64_t>>>;
  EXPECT_EQ(findings("10,2,50"), (Found{{}, {}}));                          // 170 s: just enough
  EXPECT_EQ(findings("10,2,20"), (Found{{Kind::too_short}, {-30}}));        // 140 s: 30 s short
  EXPECT_EQ(findings("9,59,0"), (Found{{Kind::backwards}, {-230}}));        // before the departure
}

TEST(Timetable, TheStoppingPlaceIsTheStartOfTheStopPointsCell) {
  TableRecord station;
  station.kind = 11;
  station.position = 42150;
  station.start = 41850;
  station.end = 42450;
  EXPECT_EQ(stopping_place_m(station), 42400);  // cell 848
  station.kind = 30;
  EXPECT_EQ(stopping_place_m(station), 42150);
}

TEST(Timetable, TheBuiltInScheduleLeavesEveryRunAMargin) {
  const testing::ReadRoute route =
      read_route(render_text_file(line_source_lines()), render_text_file(train_source_lines()));
  const std::vector<TimetableRun> runs = timetable_runs(route.model, 8, TrainModel{});
  // Stations 4 and 7 have no time: five runs between the six timed ones.
  ASSERT_EQ(runs.size(), 5U);
  for (const TimetableRun& run : runs) {
    SCOPED_TRACE(run.to.number);
    ASSERT_TRUE(run.margin_s());
    EXPECT_GE(*run.margin_s(), 0);
  }
  EXPECT_TRUE(check_timetable(runs).empty());
}

}  // namespace
}  // namespace scenario
