#include "compiler/overwrites.h"

#include <gtest/gtest.h>

#include <initializer_list>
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

// The rows given stand from line 6 on.
std::string train_for_overwrites(std::initializer_list<std::string_view> rows) {
  return lines({"[generale]", "aderenza, 0, 100", "velocita, 0, 80", "[stazioni]", "stazione, 0, 7, 300, "
                                                                                      "0,0,0, 0,0,0,0,0,0,0, 10,0,0, A"}) +
         lines(rows) + lines({"[fine]"});
}

// Station 2 of kind 11 from 1800 to 2200 m: stop point in cell 43, approach codes 81 to 84 in cells 42 to 39.
constexpr std::string_view kStationEndingAt2200 = "stazione, 2000, 11, 400, 0,0,0, 0,0,0,0,0,0,60, 10,5,0, B";

RecordRef train_source_line(int line) { return {SourceFile::train, {line, 1}}; }

TEST(Overwrites, ApproachCodesWrittenOverAnotherRecordsName) {
  // The station as the expected entries name it, with true and 2 where a signal has false and 0; B
  // is the second station in the file, after A.
  const ApproachWriter station{train_source_line(6), true, 2, 2000, 4};
  struct Case {
    const char* what;
    std::string train;
    std::vector<ApproachCodesReplaced> expected;
  };
  // Each entry lists the record written later, then the one it writes over, then the shared cells
  // from high to low. The cells agree with a signal putting its four codes in every second cell
  // below its own: 2300 m is cell 47, giving 45, 43, 41 and 39, of which 41 and 39 are the
  // station's; the signal at 2650 m, cell 54, reaches down only to 46.
  const Case cases[] = {
      {"an exit signal 100 m past the station's end takes two of its four codes",
       train_for_overwrites({kStationEndingAt2200, "segnale, 2300, 1,4,1, 0,0, 0,0,0,0, 0"}),
       {{{train_source_line(7), false, 0, 2300, 4}, station, {41, 39}}}},
      {"a station after a signal in the file takes the signal's",
       train_for_overwrites({"segnale, 2150, 1,4,1, 0,0, 0,0,0,0, 0", kStationEndingAt2200}),
       {{{train_source_line(7), true, 2, 2000, 4}, {train_source_line(6), false, 0, 2150, 4}, {42, 40}}}},
      {"two signals 200 m apart", train_for_overwrites({"segnale, 3000, 1,4,1, 0,0, 0,0,0,0, 0", "segnale, 3200, 2,4,1, 0,0, 0,0,0,0, 0"}),
       {{{train_source_line(7), false, 0, 3200, 4}, {train_source_line(6), false, 0, 3000, 4}, {59, 57}}}},
      {"a signal 450 m past the station: no cell shared", train_for_overwrites({kStationEndingAt2200, "segnale, 2650, 1,4,1, 0,0, 0,0,0,0, 0"}),
       {}},
  };
  // An ASSERT returns from the whole test, so a reading error in one case also skips the cases
  // after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::ReadRoute route = read_route(level_line(5000, {}), c.train);
    ASSERT_FALSE(route.reading.error.is_set());
    EXPECT_EQ(find_overwrites(route.records, route.model).approach_codes, c.expected);
  }
}

TEST(Overwrites, AStopPointOverAMarkerThatAnEarlierRecordPut) {
  struct Case {
    const char* what;
    std::string line;
    std::string train;
    std::vector<MarkerReplaced> expected;
  };
  // Each entry names the station's row, its number 2, cell 43, the kind of marker lost and the
  // record that put it there; the mountain marker yields no entry, being one that leaves a cell
  // free.
  const Case cases[] = {
      {"a signal written before the station", level_line(5000, {}),
       train_for_overwrites({"segnale, 2100, 1,4,1, 0,0, 0,0,0,0, 0", kStationEndingAt2200}),
       {{train_source_line(7), 2, 43, kSignal, train_source_line(6)}}},
      {"a sign board of the line source", level_line(5000, {"cartello_indicatore, 2100, (X)"}), train_for_overwrites({kStationEndingAt2200}),
       {{train_source_line(6), 2, 43, kSignBoard, {SourceFile::line, {5, 1}}}}},
      {"a code-off point", level_line(5000, {}), train_for_overwrites({"abbattimento, 2150, 0", kStationEndingAt2200}),
       {{train_source_line(7), 2, 43, kCodeOffPoint, train_source_line(6)}}},
      {"a mountain section marker is no record's", level_line(5000, {"montagna, 2000, 2300, 12"}), train_for_overwrites({kStationEndingAt2200}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::ReadRoute route = read_route(c.line, c.train);
    ASSERT_FALSE(route.reading.error.is_set());
    EXPECT_EQ(find_overwrites(route.records, route.model).markers, c.expected);
  }
}

TEST(Overwrites, ARecordKeptOnceReplacedByALaterOne) {
  const testing::ReadRoute route = read_route(
      lines({"[generale]", "lunghezza percorso, 5000", "progressiva chilometrica uno, 0, 1000, 0", "sfondo uno, 1",
             "progressiva chilometrica uno, 0, 2000, 0", "[pendenze]", "[fine]"}),
      train_for_overwrites({"numero vetture, 4", "orologio, 10, 0, 0", "numero vetture, 5"}));
  ASSERT_FALSE(route.reading.error.is_set());
  const std::vector<SettingReplaced> expected = {
      {Setting::km_reference_one, "progressiva chilometrica uno", {SourceFile::line, {5, 1}}, {SourceFile::line, {3, 1}}},
      {Setting::cars, "numero vetture", train_source_line(8), train_source_line(6)},
  };
  EXPECT_EQ(find_overwrites(route.records, route.model).settings, expected);
}

TEST(Overwrites, ASlowdownShorterThanHalfACellLosesItsEndBoard) {
  // The two slowdowns start in cells 61 and 81; only the 20 m one's end board stays in its start
  // board's cell.
  const testing::ReadRoute route =
      read_route(level_line(5000, {}), train_for_overwrites({"rallentamento, 3000, 30, 20, 1, 0, 0", "rallentamento, 4000, 30, 25, 1, 0, 0"}));
  ASSERT_FALSE(route.reading.error.is_set());
  // 20 m keeps the end board in cell 61 (61.4 rounds down); 25 m takes it to cell 82 (81.5 to the even 82).
  EXPECT_EQ(find_overwrites(route.records, route.model).slowdown_ends,
            (std::vector<SlowdownEndReplaced>{{train_source_line(6), 3000, 20, 61}}));
}

TEST(Overwrites, TheBuiltInScenarioWritesOverNothing) {
  const testing::ReadRoute route =
      read_route(render_text_file(line_source_lines()), render_text_file(train_source_lines()));
  const Overwrites found = find_overwrites(route.records, route.model);
  EXPECT_TRUE(found.approach_codes.empty());
  EXPECT_TRUE(found.markers.empty());
  EXPECT_TRUE(found.settings.empty());
  EXPECT_TRUE(found.slowdown_ends.empty());
  // ... though it was read whole, every record noted.
  EXPECT_EQ(route.records.signals.size(), 13U);
  EXPECT_EQ(route.records.stations.size(), 8U);
}

}  // namespace
}  // namespace scenario
