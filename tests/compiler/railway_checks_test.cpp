// What the checks of the route as a whole tell an author, as the exact text
// the author tool prints: records that replace what an earlier one wrote,
// speeds against curves, boards and slowdowns, the timetable against a train,
// and where a record refused for a taken cell would fit.

#include "compiler/railway_checks.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile.h"
#include "support/applied_fix.h"
#include "support/source_rows.h"

namespace scenario {
namespace {

using testing::applied_fix;
using testing::level_line;
using testing::lines;

// A train at 80 km/h; the rows given stand from line 4 on, then an untimed station at 9000 m.
std::string railway_train(std::initializer_list<std::string_view> rows) {
  return lines({"[generale]", "aderenza, 0, 100", "velocita, 0, 80"}) + lines(rows) +
         lines({"stazione, 9000, 30, 200, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, Z", "[fine]"});
}

// Keeps the printed diagnostics beside the compilation, so a test can check both the text and
// whether the build failed.
struct Compiled {
  std::string text;  // every diagnostic as printed
  Compilation compilation;
};

// Compiles both sources with the author's diagnostics collected, then prints each against the file
// it came from; a diagnostic of any source but the line source, one with no source included, is
// shown against train.txt.
Compiled compiled_and_told(const std::string& line, const std::string& train, const RailwaySettings& railway = {}) {
  std::vector<Diagnostic> diagnostics;
  Compiled compiled;
  compiled.compilation =
      compile_sources({{line, {}}, {train, {}}}, ascii_identity("T", "1"), true, &diagnostics, railway);
  for (const Diagnostic& d : diagnostics) {
    compiled.text += render_diagnostic(d, d.source == SourceFile::line ? ShownSource{"line.txt", line}
                                                                        : ShownSource{"train.txt", train});
  }
  return compiled;
}

struct Told {
  const char* what;
  std::string line;
  std::string train;
  std::string expected;
};

// The whole printed text is compared, so an empty expected string means no diagnostic at all; the
// compilation must also succeed, as every warning here leaves the build standing.
void expect_told(std::initializer_list<Told> cases) {
  for (const Told& c : cases) {
    SCOPED_TRACE(c.what);
    const Compiled compiled = compiled_and_told(c.line, c.train);
    EXPECT_EQ(compiled.text, c.expected);
    EXPECT_FALSE(compiled.compilation.error.is_set()) << describe_build_error(compiled.compilation.error);
  }
}

// Station 1 "B" of kind 11 from 1800 to 2200 m: its stop point in cell 43,
// approach codes in cells 42 to 39.
constexpr std::string_view kStationB = "stazione, 2000, 11, 400, 0,0,0, 0,0,0,0,0,0,60, 0,0,0, B";

// A cell is the position over 50, plus one: 2300 m is cell 47, 3000 m cell 61. A replaced record
// in the same file is cited by its line alone, one in the other file with "of the line source".
// The 20 m slowdown draws two warnings on the same row, its length first.
TEST(RailwayChecks, WhatARecordWritesOverAnEarlierOnes) {
  expect_told({
      {"an exit signal 100 m past the station", level_line(10000, {}),
       railway_train({kStationB, "segnale, 2300, 1,4,1, 0,0, 0,0,0,0, 0"}),
       R"(train.txt:5:1: warning: this signal's approach codes replace 2 of the 4 of station 1 "B" (line 4), in cells 41 and 39
    5 | segnale, 2300, 1,4,1, 0,0, 0,0,0,0, 0
      | ^~~~~~~
      = at 2300 m, cell 47
)"},
      {"a station written after a signal", level_line(10000, {}),
       railway_train({"segnale, 2150, 1,4,1, 0,0, 0,0,0,0, 0", kStationB}),
       R"(train.txt:5:1: warning: this station's approach codes replace 2 of the 4 of the signal at 2150 m (line 4), in cells 42 and 40
    5 | stazione, 2000, 11, 400, 0,0,0, 0,0,0,0,0,0,60, 0,0,0, B
      | ^~~~~~~~
      = at 2000 m
)"},
      {"a stop point over a sign board", level_line(10000, {"cartello_indicatore, 2100, (Ponte)"}),
       railway_train({kStationB}),
       R"(train.txt:4:1: warning: this station's stop point goes into cell 43 over a sign board (line 5 of the line source), which is lost
    4 | stazione, 2000, 11, 400, 0,0,0, 0,0,0,0,0,0,60, 0,0,0, B
      | ^~~~~~~~
      = at 2000 m
)"},
      {"records kept once, written twice",
       lines({"[generale]", "lunghezza percorso, 10000", "sfondo uno, 1", "sfondo uno, 2", "[pendenze]", "[fine]"}),
       railway_train({"numero vetture, 4", "percentuale massa frenata, 90", "numero vetture, 5"}),
       R"(line.txt:4:1: warning: this sfondo uno replaces the one on line 3: only the last is kept
    4 | sfondo uno, 2
      | ^~~~~~~~~~
train.txt:6:1: warning: this numero vetture replaces the one on line 4: only the last is kept
    6 | numero vetture, 5
      | ^~~~~~~~~~~~~~
)"},
      {"a slowdown shorter than half a cell", level_line(10000, {}),
       railway_train({"rallentamento, 3000, 30, 20, 1, 0, 0"}),
       R"(train.txt:4:1: warning: length 20 m is not a multiple of 50: the route is kept in cells of 50 m; write 0 or 50
    4 | rallentamento, 3000, 30, 20, 1, 0, 0
      | ^~~~~~~~~~~~~
      = at 3000 m, cell 61
train.txt:4:1: warning: the slowdown is 20 m long: its end board falls in its start board's cell, 61, where the start board replaces it
    4 | rallentamento, 3000, 30, 20, 1, 0, 0
      | ^~~~~~~~~~~~~
      = at 3000 m, cell 61
)"},
  });
}

// The lowered limit offered is the curve's allowed speed rounded down to a multiple of 5: 85 stays
// 85, 104 becomes 100. A board is checked against a limit that starts within 300 m of it: at 4100
// m one starts 50 m before; at 6000 m none does, so the limit in force is cited. Of two
// overlapping slowdowns only the later is warned, its start at 3150 m lying before the earlier's
// end at 3200 m.
TEST(RailwayChecks, SpeedsAgainstCurvesBoardsAndSlowdowns) {
  expect_told({
      {"90 km/h through a curve of 333 m", level_line(10000, {"curvad6, 2000, 300"}),
       lines({"[generale]", "aderenza, 0, 100", "velocita, 0, 90", "stazione, 9000, 30, 200, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, Z",
              "[fine]"}),
       R"(line.txt:5:1: warning: the line speed limit through this curve is 90 km/h (line 3 of the train source), above the 85 km/h that a curve of class 6, radius 333 m, allows; lower it to 85 km/h here
    5 | curvad6, 2000, 300
      | ^~~~~~~
      = at 2000 m
)"},
      {"110 km/h from inside a curve of 500 m", level_line(10000, {"curvas5, 2000, 300"}),
       railway_train({"velocita, 2200, 110"}),
       R"(line.txt:5:1: warning: the line speed limit through this curve is 110 km/h (line 4 of the train source), above the 104 km/h that a curve of class 5, radius 500 m, allows; lower it to 100 km/h here
    5 | curvas5, 2000, 300
      | ^~~~~~~
      = at 2000 m
)"},
      {"a board beside a limit it does not show", level_line(10000, {"indicatori_vmax, 4100, 75, 80, 80, 0, , , , 0"}),
       railway_train({"velocita, 4050, 60"}),
       R"(line.txt:5:1: warning: this board shows 75 and 80 km/h, but the line speed limit that starts at 4050 m (line 4 of the train source) is 60 km/h
    5 | indicatori_vmax, 4100, 75, 80, 80, 0, , , , 0
      | ^~~~~~~~~~~~~~~
      = at 4100 m, cell 83
)"},
      {"a board where no limit starts", level_line(10000, {"indicatori_vmax, 6000, 60, 70, 70, 0, , , , 0"}),
       railway_train({}),
       R"(line.txt:5:1: warning: this board shows 60 and 70 km/h, but the line speed limit where it stands is 80 km/h (line 3 of the train source), and none starts within 300 m of it
    5 | indicatori_vmax, 6000, 60, 70, 70, 0, , , , 0
      | ^~~~~~~~~~~~~~~
      = at 6000 m, cell 121
)"},
      {"a slowdown as fast as the line", level_line(10000, {}), railway_train({"rallentamento, 3000, 80, 150, 1, 0, 0"}),
       R"(train.txt:4:1: warning: the slowdown's 80 km/h is no lower than the line speed limit of 80 km/h through it (line 3): it slows nothing
    4 | rallentamento, 3000, 80, 150, 1, 0, 0
      | ^~~~~~~~~~~~~
      = at 3000 m, cell 61
)"},
      {"two slowdowns that overlap", level_line(10000, {}),
       railway_train({"rallentamento, 3000, 30, 200, 1, 0, 0", "rallentamento, 3150, 30, 400, 1, 0, 0"}),
       R"(train.txt:5:1: warning: this slowdown, from 3150 m to 3550 m, overlaps the one from 3000 m to 3200 m (line 4)
    5 | rallentamento, 3150, 30, 400, 1, 0, 0
      | ^~~~~~~~~~~~~
      = at 3150 m, cell 64
)"},
  });
}

// Stations of a kind without a stop point stop at their own position.
std::string station_timed(int position, int stop_s, std::string_view time, std::string_view name) {
  // Builds a row of kind 30 and length 200 whose stop in seconds stands just before the time,
  // which is written as hours, minutes and seconds separated by commas.
  return "stazione, " + std::to_string(position) + ", 30, 200, 0,0,0, 0,0,0,0,0,0," + std::to_string(stop_s) +
         ", " + std::string(time) + ", " + std::string(name);
}

TEST(RailwayChecks, TheTimetableAgainstTheLeastRunningTimes) {
  // At 90 km/h on level track: 50 s pulling away over 625 m, 41.7 s braking
  // over 520.8 m, 74.2 s between: at least 165 s from A to B.
  const auto timed = [](std::string_view b_time, int b_stop) {
    return lines({"[generale]", "aderenza, 0, 100", "velocita, 0, 90", station_timed(0, 0, "10,0,0", "A"),
                  station_timed(3000, b_stop, b_time, "B"), station_timed(9000, 0, "10,30,0", "C"), "[fine]"});
  };
  // From 10:00:00, 10:03:15 gives 195 s against 165 s running plus 60 s stop, 30 s short; 10:03:45
  // gives exactly 225 s and draws nothing, so equal is enough. Without a stop no braking is
  // counted: 50 s plus 2375 m at 25 m/s is 145 s, against 115 s given. A time before A's draws
  // only the backwards warning.
  expect_told({
      {"a run 30 s shorter than the least running time and the stop", level_line(10000, {}), timed("10,3,15", 60),
       R"(train.txt:5:1: warning: the run from station 1 "A" at 10:00:00 (line 4) to station 2 "B" at 10:03:15 is given 195 s but needs at least 225 s (165 s running, 60 s stop): 30 s short
    5 | stazione, 3000, 30, 200, 0,0,0, 0,0,0,0,0,0,60, 10,3,15, B
      | ^~~~~~~~
      = at 3000 m
)"},
      {"just long enough", level_line(10000, {}), timed("10,3,45", 60), ""},
      // Run through at full speed: 50 s pulling away, 2375 m at 25 m/s.
      {"run through without a stop", level_line(10000, {}), timed("10,1,55", 0),
       R"(train.txt:5:1: warning: the run from station 1 "A" at 10:00:00 (line 4) to station 2 "B" at 10:01:55 is given 115 s but needs at least 145 s (145 s running, no stop): 30 s short
    5 | stazione, 3000, 30, 200, 0,0,0, 0,0,0,0,0,0,0, 10,1,55, B
      | ^~~~~~~~
      = at 3000 m
)"},
      {"a time before the one before it", level_line(10000, {}), timed("9,59,0", 60),
       R"(train.txt:5:1: warning: station 2 "B" is timed 09:59:00, before station 1 "A" at 10:00:00 (line 4): times must not go backwards along the route
    5 | stazione, 3000, 30, 200, 0,0,0, 0,0,0,0,0,0,60, 9,59,0, B
      | ^~~~~~~~
      = at 3000 m
)"},
  });

  // A slower train needs longer: the same schedule falls short by more.
  const Compiled slow = compiled_and_told(level_line(10000, {}), timed("10,3,45", 60), {{0.25, 0.6}, {}});
  // Searched as a fragment since only this run's figures matter: 10:03:45 still gives 225 s, but
  // the slower settings need 190 s running.
  EXPECT_NE(slow.text.find("is given 225 s but needs at least 250 s (190 s running, 60 s stop): 25 s short"),
            std::string::npos)
      << slow.text;
}

// Station B is timed only 10 s after A, a run far shorter than 3000 m needs, yet no run is held to
// the timetable once a signal in a taken cell fails the build, though the timed stations come
// first in the file.
TEST(RailwayChecks, NoTimetableIsHeldToARouteWhoseReadingStopped) {
  // A second signal in one cell stops the reading: the cells after it have no speed limit.
  const Compiled stopped = compiled_and_told(
      level_line(10000, {}), lines({"[generale]", "aderenza, 0, 100", "velocita, 0, 90", station_timed(0, 0, "10,0,0", "A"),
                               station_timed(3000, 0, "10,0,10", "B"), "segnale, 1000, 1,4,1, 0,0, 0,0,0,0, 0",
                               "segnale, 1000, 1,4,1, 0,0, 0,0,0,0, 0", "[fine]"}));
  EXPECT_EQ(stopped.compilation.error.code, BuildErrorCode::signal_cell_taken);
  EXPECT_EQ(stopped.text.find("is given"), std::string::npos) << stopped.text;
}

// The warning board stands 1200 m before the start, so 3000 m puts it at 1800 m, cell 37. At 3200
// m the warning board is in cell 41 and the four cells before it, 37 to 40, still reach the stop
// point; at 3250 m they are 38 to 41, and at 2950 m the warning board itself is in 36, below 37.
TEST(RailwayChecks, ASlowdownOnAStopPointIsToldWhereItFitsAndFitsThere) {
  // Station A's stop point in cell 37 takes the warning board of a slowdown at
  // 3000 m; with its orientation boards in the four cells before the warning
  // board, the nearest positions after it are blocked up to 3250 m.
  const std::string station = "stazione, 1600, 7, 300, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, A";
  const auto with_slowdown_at = [&](std::string_view start) {
    return railway_train({station, "rallentamento, " + std::string(start) + ", 30, 150, 1, 1, 0"});
  };
  const Compiled refused = compiled_and_told(level_line(10000, {}), with_slowdown_at("3000"));
  // The position and cell shown are the warning board's, 1800 m and cell 37, not the slowdown's
  // start.
  EXPECT_EQ(refused.text,
            R"(train.txt:5:1: error 17: slowdown warning cell not free: the warning board 1200 m before the slowdown falls in cell 37, which already holds a station stop point (line 4); write 2950 or 3250, the nearest positions where all its cells are free
    5 | rallentamento, 3000, 30, 150, 1, 1, 0
      | ^~~~~~~~~~~~~
      = at 1800 m, cell 37
)");
  // Offered as fix-its of the slowdown's start, each of which compiles cleanly.
  std::vector<Diagnostic> diagnostics;
  const std::string train = with_slowdown_at("3000");
  compile_sources({{level_line(10000, {}), {}}, {train, {}}}, ascii_identity("T", "1"), true, &diagnostics);
  ASSERT_EQ(diagnostics.size(), 1u);
  std::vector<std::string> written;
  for (const FixIt& fix : diagnostics[0].fixes) {
    SCOPED_TRACE(fix.title);
    ASSERT_EQ(fix.edits.size(), 1u);
    // Row 5, columns 16 to 20: the start value 3000 follows the 15 characters of "rallentamento,
    // ", and column 20 lies just past its four digits.
    EXPECT_EQ(fix.edits[0].range, (SourceRange{{5, 16}, {5, 20}}));
    written.push_back(fix.edits[0].text);
    // Each fix is applied to the texts and the result compiled again; it must build with no
    // diagnostic at all, warnings included.
    const auto [fixed_line, fixed_train] = applied_fix(level_line(10000, {}), train, fix);
    const Compiled fixed = compiled_and_told(fixed_line, fixed_train);
    EXPECT_FALSE(fixed.compilation.error.is_set()) << describe_build_error(fixed.compilation.error);
    EXPECT_EQ(fixed.text, "");
  }
  // The nearest position before the refused one comes first, then the one after it.
  EXPECT_EQ(written, (std::vector<std::string>{"2950", "3250"}));
}

}  // namespace
}  // namespace scenario
