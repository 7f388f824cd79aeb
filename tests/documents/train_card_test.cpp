#include "documents/train_card.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "source/built_in/scenario.h"
#include "support/built_in_documents.h"
#include "support/text_pages.h"

namespace scenario {
namespace {

using testing::columns;
using testing::columns_of;
namespace bi = built_in;

class TrainCard : public ::testing::Test {
 protected:
  // Thirty lines make one card page.
  void SetUp() override { ASSERT_EQ(page_.size(), 30u); }
  const std::string& line(size_t n) const { return page_.line(n); }

  const testing::TextPage page_{testing::built_in_documents().train_card};
};

// The timetable rows stand on lines 18 to 28.
constexpr size_t kFirstRowLine = 18;

TEST_F(TrainCard, FixedLinesAreExact) {
  testing::expect_lines(
      page_,
      {
          {1, ""},
          {2, ""},
          {3, "  ___________________      ___________________                           _______________________"},
          {4, " |  Fascicolo Linee  |    |      Treno        |                         | Sigla di Composizione |"},
          {5, " |     VALSORIA      |    |       4721        |     Scheda n° 1/2       |       VS140 C         |"},
          {6, " |___________________|    |___________________|                         |         105%          |"},
          {7, " | Validità          |    | Termine Scheda    |    Da: VALDORENA C.     |_______________________|"},
          {8, " | Dal: 30.09.2001   |    | ROCCAFIORENZA C.LE|     A: MORLAVESA          "},
          {9, " |___________________|    |___________________|                          _______________________"},
          {10, "  ______________________ _____________________                          | Int. alla Sigla |     |"},
          {11, " | Classificazione      | Massa Bloccata      |                         |      ALe 582    | RSC4| "},
          {12, " |         R            |        1ALe+1Le     |                         |                 |     | "},
          {13, " |______________________|_____________________|                         |_________________|_____|"},
          {14, "   ____________________________________________________________________________________________"},
          {15, "  | Vel.| Vel.|  Prog                           |               |Rec|Bin.Dx|SRS| Simbologia|SRS| "},
          {16, "  | Max.|Marc.|   Km.           Localita'       |     Orario    |   |V. Max| SX|           | DX|"},
          {17, "  |_____|_____|_________________________________|_______________|___|______|___|___________|___| "},
          {18, "  | 30  | 30  |137.314 |_|   VALDORENA C.       |         13.10 |   |  /   |                   |"},
          {27, "  |     |     |154.207_ | |  MORLAVESA..........| 13.58   14.06 |2.5|  /   |         2         |"},
          {29, "  |_____|_____|_________________________________|_______________|___|______|___________________|"},
          {30, ""},
      });
  EXPECT_EQ(line(8).size(), 74u);
}

TEST_F(TrainCard, RulesStandAtTheirColumns) {
  const std::set<size_t> header{2, 22, 27, 47, 73, 97};
  const std::set<size_t> header_open{2, 22, 27, 47};
  const std::set<size_t> lower_header{2, 25, 47, 73, 91, 97};
  const std::set<size_t> heading{3, 9, 15, 49, 65, 69, 76, 80, 92, 96};
  // The grid lacks the heading's bars at 80 and 92, since in the rows the symbol columns form one
  // cell, columns 77 to 95.
  const std::set<size_t> grid{3, 9, 15, 49, 65, 69, 76, 96};
  const struct {
    size_t first, last;
    std::set<size_t> rules;
  } expected[] = {
      {4, 7, header},         {8, 9, header_open}, {10, 10, {73, 91, 97}},
      {11, 13, lower_header}, {15, 17, heading},   {18, 29, grid},
  };
  for (const auto& e : expected) {
    for (size_t n = e.first; n <= e.last; ++n) {
      std::string framed = line(n);
      // The track column draws the line itself with bars; they are no rules.
      if (n >= kFirstRowLine && n < kFirstRowLine + 11) framed.replace(22, 5, 5, ' ');
      EXPECT_EQ(columns_of(framed, '|'), e.rules) << "line " << n;
    }
  }
}

TEST_F(TrainCard, OnlyTheMarkedLinesEndWithABlank) {
  // Line 8 ends in the blanks of its open box; the others carry one blank after their last rule.
  const std::set<size_t> blank_after_rule{11, 12, 15, 17, kFirstRowLine + 6, kFirstRowLine + 10};
  for (size_t n = 1; n <= 30; ++n) {
    const std::string& l = line(n);
    const bool ends_blank = !l.empty() && l.back() == ' ';
    // Every other line must be empty or end in something other than a blank.
    EXPECT_EQ(ends_blank, n == 8 || blank_after_rule.contains(n)) << "line " << n;
    if (blank_after_rule.contains(n)) {
      EXPECT_TRUE(l.ends_with("| ")) << "line " << n;
    }
  }
}

TEST_F(TrainCard, TimetableRowsFollowTheColumnRules) {
  // One row a line: speeds, kilometre reading, track column, locality with the
  // column its name starts at, the three time fields, margin, figure 2.
  const struct {
    const char* max;
    const char* running;
    const char* km;
    const char* track;
    const char* name;
    // The 1-based column where the name starts: 30 for most rows, 29 for two of them.
    size_t name_column;
    // Whether dots run from the name to column 48; in this table that is so on each row that has
    // both an arrival and a departure.
    bool dots;
    const char* arrival;    // columns 51-55
    const char* passing;    // columns 55-59
    const char* departure;  // columns 59-63
    const char* margin;
    // Whether the symbol cell holds the centred 2.
    bool figure_two;
  } rows[] = {
      {" 30  ", " 30  ", "137.314", " |_| ", "VALDORENA C.", 30, false, "", "", "13.10", "   ", false},
      {" 80  ", " 80  ", "       ", "  |  ", "Scalo Valdorena", 29, false, "", "", "", "   ", false},
      {" 60  ", " 60  ", "134.384", " \\|  ", "PIANVERDE", 30, true, "13.15", "", "13.16", "1.0", false},
      {" 80  ", " 80  ", "133.351", "  |  ", "G. Colle Serrato", 29, false, "", "", "", "   ", false},
      {" 85  ", " 85  ", "124.740", "  |\\ ", "CASTELMORO", 30, true, "13.26", "", "13.27", "1.0", true},
      {"     ", "     ", "129.699", "  |  ", "FONTANILE", 30, false, "", "13.32", "", "1.0", false},
      {"     ", "     ", "134.477", "  |  ", "TORRESECCA", 30, true, "13.36", "", "13.37", "   ", false},
      {"     ", " 70  ", "136.849", "  |  ", "BORGONERO", 30, true, "13.40", "", "13.41", "0.5", false},
      {"     ", "     ", "144.984", "  |  ", "ARGINELLA", 30, false, "", "13.48", "", "0.5", false},
      {"     ", "     ", "154.207", "_ | |", "MORLAVESA", 30, true, "13.58", "", "14.06", "2.5", true},
      {"     ", "     ", "160.858", "  |/ ", "", 30, false, "", "", "", "   ", false},
  };
  size_t n = kFirstRowLine;
  for (const auto& r : rows) {
    const std::string& l = line(n);
    SCOPED_TRACE("line " + std::to_string(n));
    EXPECT_EQ(columns(l, 1, 3), "  |");
    EXPECT_EQ(columns(l, 4, 8), r.max);
    EXPECT_EQ(columns(l, 10, 14), r.running);
    EXPECT_EQ(columns(l, 16, 22), r.km);
    EXPECT_EQ(columns(l, 23, 27), r.track);

    const std::string name = r.name;
    const size_t name_end = r.name_column + name.size();  // first column after the name
    // The columns from 28 up to the name are blanks, two of them for a name starting at 30.
    EXPECT_EQ(columns(l, 28, r.name_column - 1), std::string(r.name_column - 28, ' '));
    if (!name.empty()) {
      EXPECT_EQ(columns(l, r.name_column, name_end - 1), name);
    }
    // One filler runs from the first column after the name through column 48: PIANVERDE at 30 ends
    // at 38, so columns 39 to 48 are ten dots.
    EXPECT_EQ(columns(l, name_end, 48), std::string(49 - name_end, r.dots ? '.' : ' '));

    // The time cell spans columns 50 to 64, and each time is written at its column less 50, so a
    // departure at 59 fills offsets 9 to 13 and leaves column 64 blank.
    std::string times(15, ' ');
    auto place = [&](size_t column, std::string_view t) { times.replace(column - 50, t.size(), t); };
    place(51, r.arrival);
    place(55, r.passing);
    place(59, r.departure);
    EXPECT_EQ(columns(l, 50, 64), times);

    EXPECT_EQ(columns(l, 66, 68), r.margin);
    // Columns 70 to 75 hold the same slash on every row.
    EXPECT_EQ(columns(l, 70, 75), "  /   ");
    EXPECT_EQ(columns(l, 77, 95), r.figure_two ? "         2         " : std::string(19, ' '));
    ++n;
  }
}

TEST_F(TrainCard, KilometresFallToTheJunctionAndGrowAfterIt) {
  std::vector<double> km;
  for (size_t n = kFirstRowLine; n < kFirstRowLine + 11; ++n) {
    // Rows without a reading, such as the freight yard's, leave the seven columns blank and are
    // skipped, so ten of the eleven rows give a reading.
    const std::string field = columns(line(n), 16, 22);
    if (field != "       ") km.push_back(std::stod(field));
  }
  ASSERT_EQ(km.size(), 10u);
  // The junction (fourth reading) is the turning point of the counting.
  for (size_t i = 1; i < km.size(); ++i) {
    // Readings 1 to 3 cover the falls from 137.314 down to 124.740; from the fifth reading on, the
    // values grow.
    if (i <= 3)
      EXPECT_LT(km[i], km[i - 1]) << "reading " << i;
    else
      EXPECT_GT(km[i], km[i - 1]) << "reading " << i;
  }
}

// The hour is not padded and the minutes always take two digits: clock(8, 5) is 8.05 and clock(13,
// 10) is 13.10.
std::string clock(int hour, int minute) {
  const std::string minutes = std::to_string(minute);
  return std::to_string(hour) + "." + (minute < 10 ? "0" : "") + minutes;
}

// The card must show the train source's stations, in its order, at its times.
TEST_F(TrainCard, AgreesWithTheTrainSource) {
  const size_t station_line[] = {18, 20, 22, 23, 24, 25, 26, 27};
  // Keeps this table the same length as kStations.
  static_assert(std::size(station_line) == bi::kStations.size());
  for (size_t i = 0; i < bi::kStations.size(); ++i) {
    const bi::Station& s = bi::kStations[i];
    const std::string& l = line(station_line[i]);
    SCOPED_TRACE(std::string(s.name));

    // The name as the card prints it, in upper case from column 30.
    std::string expected_name;
    for (char c : s.name) expected_name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (expected_name.ends_with(" C.LE")) expected_name.resize(expected_name.size() - 2);  // the card's "C."
    EXPECT_EQ(columns(l, 30, 29 + expected_name.size()), expected_name);

    // A station with time 0:00 has no time of its own: the train passes, and its time must come
    // from exactly one kPassingTimes entry, written at columns 55 to 59.
    const bool passes = s.hour == 0 && s.minute == 0;
    const bool last = i + 1 == bi::kStations.size();
    if (passes) {
      int found = 0;
      for (const bi::PassingTime& p : bi::kPassingTimes) {
        if (p.station == static_cast<int>(i)) {
          EXPECT_EQ(columns(l, 55, 59), clock(p.hour, p.minute));
          ++found;
        }
      }
      EXPECT_EQ(found, 1);
    } else if (last) {
      EXPECT_EQ(columns(l, 51, 55), clock(s.hour, s.minute));
      EXPECT_EQ(columns(l, 59, 63), clock(bi::kOnwardDepartureHour, bi::kOnwardDepartureMinute));
    } else {
      // Other stations show the departure at 59 to 63 and, except for the first, an arrival one
      // minute earlier: 13.16 gives 13 * 60 + 16 - 1 = 795 minutes, which is 13.15.
      EXPECT_EQ(columns(l, 59, 63), clock(s.hour, s.minute));
      const int arrival = s.hour * 60 + s.minute - 1;  // a stop lasts one minute
      if (i > 0) {
        EXPECT_EQ(columns(l, 51, 55), clock(arrival / 60, arrival % 60));
      }
    }
  }
  EXPECT_NE(page_.text(21).find(bi::kTunnel), std::string::npos);
  EXPECT_NE(page_.text(19).find(bi::kFreightYard), std::string::npos);
}

TEST_F(TrainCard, AccentsAreSingleBytes) {
  // Only the single bytes 0xE0 and 0xB0 may stand above 0x7F, and each is found in the header
  // lines.
  EXPECT_NE(page_.bytes().find("Validit\xE0 "), std::string::npos);
  EXPECT_NE(page_.bytes().find("n\xB0 1/2"), std::string::npos);
  for (char byte : page_.bytes()) {
    const auto c = static_cast<unsigned char>(byte);
    if (c >= 0x80) {
      EXPECT_TRUE(c == 0xE0 || c == 0xB0) << "byte " << static_cast<int>(c);
    }
  }
}

// The card written from facts of our own, each test with what it is about.

StationFact station(std::string name, int32_t position, int32_t stop_s, int32_t hour, int32_t minute) {
  // A station with an area 150 m either side, the given stop time in seconds, and a time of day in
  // seconds: 8, 10 gives (8 * 60 + 10) * 60 = 29400. A stop and time of 0, 0, 0, as BOSCO has
  // below, leave the row without a time.
  return {std::move(name), position, position - 150, position + 150, stop_s, (hour * 60 + minute) * 60};
}

// A 9 km line counted from km 12+000 on, 60 km/h, 90 from 1000 m, 40 from 6000 m.
ScenarioFacts small_line() {
  // LAGOBIANCO stops for 1 s and Città Alta for 60 s, while PONTE and MONTE C.le do not stop and
  // BOSCO has neither a stop nor a time. The single km reference gives readings of 12000 plus the
  // position.
  ScenarioFacts facts;
  facts.train_number = "2210";
  facts.route_length_m = 9000;
  facts.braked_mass_percent = 95;
  facts.stations = {station("LAGOBIANCO", 0, 1, 8, 0), station("Città Alta", 3000, 60, 8, 10),
                    station("PONTE", 5000, 0, 8, 20), station("BOSCO", 6500, 0, 0, 0),
                    station("MONTE C.le", 8500, 0, 8, 40)};
  facts.km_references = {{0, 12000, false}};
  facts.speed_limits_kmh = {{0, 60}, {1000, 90}, {6000, 40}};
  return facts;
}

struct Card {
  testing::TextPage page;
  DocumentNotices notices;
};

Card card_of(const ScenarioFacts& facts, const CrewSheet& sheet = {}) {
  DocumentNotices notices;
  LineBuffer lines = train_card_lines(facts, sheet, notices);
  return {testing::TextPage(lines), std::move(notices)};
}

TEST(TrainCardFromFacts, StationRowsCarryTheirTimesReadingsAndSpeeds) {
  const Card card = card_of(small_line());
  // Only that the first stretch holds two speeds, which the next test reads.
  ASSERT_EQ(card.notices.size(), 1u);
  ASSERT_EQ(card.page.size(), 30u);
  // Row 18 shows 90, the later of the two speeds in the stretch to Città Alta, and the speed cells
  // stay blank on rows 19, 21 and 22, whose speed equals the row above. Readings print as
  // kilometres with three decimals, so 3000 m gives 15.000, and MONTE C.le prints as MONTE C.
  testing::expect_lines(
      card.page,
      {
          {5, " |                   |    |       2210        |     Scheda n° 1/1       |                       |"},
          {6, " |___________________|    |___________________|                         |         95%           |"},
          {7, " | Validità          |    | Termine Scheda    |    Da: LAGOBIANCO       |_______________________|"},
          {8, " | Dal:              |    | MONTE C.          |     A: MONTE C.           "},
          // The departure at the first station; the speed in force from it.
          {18, "  | 90  | 90  | 12.000  |    LAGOBIANCO         |          8.00 |   |  /   |                   |"},
          // A stop: the arrival one stop time before the departure, and dots up to them.
          {19, "  |     |     | 15.000  |    CITTÀ ALTA.........|  8.09    8.10 |   |  /   |                   |"},
          // A time without a stop time: the train runs through.
          {20, "  | 40  | 40  | 17.000  |    PONTE              |      8.20     |   |  /   |                   |"},
          {21, "  |     |     | 18.500  |    BOSCO              |               |   |  /   |                   |"},
          {22, "  |     |     | 20.500  |    MONTE C.           |  8.40         |   |  /   |                   |"},
          {23, "  |     |     |                                 |               |   |  /   |                   |"},
          {29, "  |_____|_____|_________________________________|_______________|___|______|___________________|"},
      });
}

TEST(TrainCardFromFacts, TheCrewSheetAddsLinePointsAndSetsValuesByHand) {
  CrewSheet sheet;
  sheet.region = "LAGHI";
  sheet.sheets = 3;
  // The line point at 1000 m gets a row of its own; the one at 3000 m falls on Città Alta and is
  // dropped with a notice.
  sheet.points = {{1000, "Bivio Lago", {4, 1}}, {3000, "Doppione", {5, 1}}};
  // Each value picks its row by position, and 7777 m matches no row. Giving PONTE an arrival and a
  // departure makes it a stop with dots, the km value clears the point's reading, and
  // closing_blank gives MONTE's row its trailing blank.
  sheet.rows = {
      {0, RowValue::track, "|_|", 24, {6, 1}},
      {1000, RowValue::km, "", 0, {7, 1}},
      {5000, RowValue::arrival, "8.19", 0, {8, 1}},
      {5000, RowValue::departure, " 8.21", 0, {9, 1}},
      {6500, RowValue::passing, " 8.30", 0, {10, 1}},
      {8500, RowValue::symbol, "2", 0, {11, 1}},
      {8500, RowValue::margin, "2.5", 0, {12, 1}},
      {8500, RowValue::closing_blank, "", 0, {13, 1}},
      {3000, RowValue::name, "CITTÀ ALTA SUPERIORE", 0, {14, 1}},
      {7777, RowValue::margin, "1.0", 0, {15, 1}},
  };
  const Card card = card_of(small_line(), sheet);
  // With the speed change at 1000 m now on a row of its own, row 18 shows 60 and the point shows
  // 90, and no speed notice is raised; the name override is cut to 19 characters.
  testing::expect_lines(
      card.page,
      {
          {5, " |     LAGHI         |    |       2210        |     Scheda n° 1/3       |                       |"},
          {18, "  | 60  | 60  | 12.000 |_|   LAGOBIANCO         |          8.00 |   |  /   |                   |"},
          {19, "  | 90  | 90  |         |   Bivio Lago          |               |   |  /   |                   |"},
          {20, "  |     |     | 15.000  |    CITTÀ ALTA SUPERIOR|  8.09    8.10 |   |  /   |                   |"},
          {21, "  | 40  | 40  | 17.000  |    PONTE..............|  8.19    8.21 |   |  /   |                   |"},
          {22, "  |     |     | 18.500  |    BOSCO              |      8.30     |   |  /   |                   |"},
          {23, "  |     |     | 20.500  |    MONTE C.           |  8.40         |2.5|  /   |         2         | "},
      });
  std::vector<std::string> told;
  // place is dereferenced because every notice here comes from a crew-sheet value and carries its
  // line.
  for (const DocumentNotice& n : card.notices) told.push_back(std::to_string(n.place->line) + ": " + n.message);
  EXPECT_EQ(told, (std::vector<std::string>{
                      "5: station \"CITTÀ ALTA\" stands at 3000 m already, and a row's values are given by its "
                      "position: this line point is passed over",
                      "14: a station's name on the card holds 19 characters: \"CITTÀ ALTA SUPERIORE\" is cut to "
                      "\"CITTÀ ALTA SUPERIOR\"",
                      "15: no station or line point stands at 7777 m, so no row of the card takes this value: it is "
                      "passed over",
                  }));
}

TEST(TrainCardFromFacts, WhatTheCardCannotShowIsTold) {
  ScenarioFacts facts = small_line();
  // The name has 24 characters, five more than the 19 of the locality cell.
  facts.stations[1].name = "SANTA MARIA DEGLI ANGELI";
  // From 8000 m on the readings are 999000 plus the position, so MONTE C.le at 8500 m reads
  // 1007.500, eight characters for a cell of seven.
  facts.km_references = {{0, 12000, false}, {8000, 999000, false}};  // the last station past km 999.999
  const Card card = card_of(facts);
  // Columns 28 to 48 hold two blanks and then the first 19 characters of the name.
  EXPECT_EQ(columns(card.page.line(19), 28, 48), "  SANTA MARIA DEGLI A");
  EXPECT_EQ(columns(card.page.line(22), 16, 22), "       ");
  std::vector<std::string> told;
  for (const DocumentNotice& n : card.notices) {
    // Notices caused by the facts alone carry no crew-sheet place.
    EXPECT_FALSE(n.place.has_value()) << n.message;
    told.push_back(n.message);
  }
  EXPECT_EQ(told, (std::vector<std::string>{
                      "station \"SANTA MARIA DEGLI ANGELI\" at 3000 m is wider than the 19 characters of the card's "
                      "locality cell: it is cut to \"SANTA MARIA DEGLI A\"; give the card a shorter name with \"nome\" "
                      "in the crew sheet",
                      "the kilometre reading 1007.500 at 8500 m is wider than the 7 characters of the card's "
                      "kilometre cell: the row shows none; give it with \"progressiva\" in the crew sheet",
                      "between the row at 0 m and the next row the line speed is 60 km/h from 0 m and 90 km/h from "
                      "1000 m: the card shows only the last; a line point (\"punto\") where a speed changes gives it "
                      "a row",
                  }));
}

// Eleven rows a page; each page is a whole card counting its sheets.
TEST(TrainCardFromFacts, RowsRunOnOverPages) {
  ScenarioFacts facts;
  facts.train_number = "1";
  // Twelve stations that stop, one more than a page holds.
  for (int i = 0; i < 12; ++i) facts.stations.push_back(station("S" + std::to_string(i), i * 1000, 60, 9, i));
  for (const int sheets : {0, 5}) {
    CrewSheet sheet;
    // A sheet count of 0 leaves the count to the pages, which gives 2, while 5 is printed as
    // given.
    sheet.sheets = sheets;
    const Card card = card_of(facts, sheet);
    ASSERT_EQ(card.page.size(), 60u);
    const std::string count = sheets == 0 ? "2" : "5";
    // Columns as written, one byte a character: "°" is B0.
    EXPECT_EQ(columns(card.page.line(5), 48, 72), "     Scheda n\xB0 1/" + count + "       ");
    EXPECT_EQ(columns(card.page.line(35), 48, 72), "     Scheda n\xB0 2/" + count + "       ");
    EXPECT_EQ(columns(card.page.line(28), 28, 48), "  S10................");
    EXPECT_EQ(columns(card.page.line(48), 28, 48), "  S11                ");  // the last station: arrival only
    // The row below the last station stays empty.
    EXPECT_EQ(columns(card.page.line(49), 16, 48), std::string(33, ' '));
  }
}

// 363 rows fill 33 pages, 990 lines; one more row would run past the 1000 lines of a text file.
TEST(TrainCardFromFacts, ACardPastTheLinesOfAFileIsNotWritten) {
  // At 11 rows and 30 lines a page, 363 rows make 33 pages and 990 lines, while 364 rows make 34
  // pages and 1020 lines.
  for (const int rows : {363, 364}) {
    ScenarioFacts facts;
    for (int i = 0; i < rows; ++i) facts.stations.push_back(station("S", i * 1000, 0, 0, 0));
    const Card card = card_of(facts);
    SCOPED_TRACE(rows);
    if (rows == 363) {
      EXPECT_EQ(card.page.size(), 990u);
      EXPECT_TRUE(card.notices.empty());
    } else {
      // Past the limit nothing is written, and a single error notice tells why.
      EXPECT_EQ(card.page.size(), 0u);
      ASSERT_EQ(card.notices.size(), 1u);
      EXPECT_TRUE(card.notices[0].error);
      EXPECT_EQ(card.notices[0].message,
                "the train card would take 34 pages, 1020 lines, more than the 1000 a scenario text file holds");
    }
  }
}

// A stop that began before midnight shows the arrival on the day before.
TEST(TrainCardFromFacts, ArrivalBeforeMidnight) {
  ScenarioFacts facts;
  // B's 900 s stop ending at 0:10 began at 23:55 the day before; A departs at 23:50.
  facts.stations = {station("A", 0, 1, 23, 50), station("B", 2000, 900, 0, 10), station("C", 4000, 0, 0, 30)};
  const Card card = card_of(facts);
  // The arrival 23.55 fills columns 51 to 55, and the departure 0.10 stands right-aligned in
  // columns 59 to 63 of the 15-column time cell.
  EXPECT_EQ(columns(card.page.line(19), 50, 64), " 23.55    0.10 ");
}

}  // namespace
}  // namespace scenario
