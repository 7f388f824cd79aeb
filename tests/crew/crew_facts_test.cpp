// The crew documents of scenarios the test writes itself, without a crew
// sheet: from the sources through the compile to the papers, every station
// and every slowdown must be there once, with the values the sources give
// them, on pages that keep their column rules.

#include "crew/crew_facts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "documents/crew_documents.h"
#include "documents/slowdown_order.h"
#include "documents/train_card.h"
#include "support/built_in_documents.h"
#include "support/text_pages.h"

namespace scenario {
namespace {

using testing::columns;
using testing::columns_of;

// A kilometre reference as the line source states it. From from_m on, readings count from value_m,
// down with the position when falling and up otherwise.
struct StatedReference {
  int32_t from_m;
  int32_t value_m;
  bool falling;
};

// stop_s is 1 for the first station, 0 for the last and for passed stations, and 60 for the rest.
struct StationRow {
  std::string name;
  int32_t position_m;
  int32_t stop_s;
  int32_t hour, minute;  // 0, 0: the train passes without a time
};

// The two flags are the facts the order marks by letter: no orientation boards, and lying in a
// station's area.
struct StatedSlowdown {
  int32_t start_m, speed_kmh, length_m;
  bool orientation_boards;
  bool in_station;
};

constexpr int32_t kSpacing = 1500;          // between stations
constexpr int32_t kSlowdownSpacing = 3000;  // clear of the warning and orientation boards of the next

// A line and a train: `stations` stations, `slowdowns` slowdowns, one or
// three kilometre references.
struct GeneratedScenario {
  GeneratedScenario(int stations, int slowdowns, int references) {
    // The line is long enough for whichever of stations or slowdowns reaches further, plus 3000 m.
    // For example, 30 stations and 40 slowdowns give max(45000, 120000) + 3000 = 123000.
    length_m = std::max(stations * kSpacing, slowdowns * kSlowdownSpacing) + 3000;
    if (references == 1) {
      km = {{0, 42000, false}};
    } else {
      // The counting falls, then grows, then falls again.
      const int32_t third = length_m / 3 / 50 * 50;
      km = {{0, 100000, true}, {third, 50000, false}, {2 * third, 300000, true}};
    }
    for (int i = 0; i < stations; ++i) {
      const bool first = i == 0;
      const bool last = i + 1 == stations;
      // Every fourth station (indices 3, 7, 11 and so on) is passed, unless it is the first or
      // last. A passed station has stop 0 and time 0.00, which expected_times reads as no times at
      // all.
      const bool passes = !first && !last && i % 4 == 3;
      // Stations are three minutes apart from 8.00, so the third station (i = 2) is due at 8.06.
      const int32_t minutes = 8 * 60 + 3 * i;
      stations_.push_back({"STAZIONE " + std::to_string(i + 1), 1000 + i * kSpacing,
                           first ? 1 : (last || passes ? 0 : 60), passes ? 0 : minutes / 60,
                           passes ? 0 : minutes % 60});
    }
    for (int j = 0; j < slowdowns; ++j) {
      // Every fifth lies in the area of the station beside it, when there is one.
      const bool in_station = j % 5 == 4 && 2 * j < stations;
      // Station 2j stands at 1000 + 2j × 1500, the same place as 1000 + j × 3000. So an in-station
      // slowdown starts 50 m before that station, and any other starts 700 m after it. The check
      // 2j < stations makes sure station 2j exists.
      const int32_t start = 1000 + j * kSlowdownSpacing + (in_station ? -50 : 700);
      // Speeds cycle through 30, 40, 50 and 60, lengths through 100, 150 and 200, and
      // even-numbered slowdowns have orientation boards.
      slowdowns_.push_back({start, 30 + 10 * (j % 4), 100 + 50 * (j % 3), j % 2 == 0, in_station});
    }
  }

  std::string line_source() const {
    static const char* const kNames[] = {"uno", "due", "tre"};
    std::string text = "[generale]\r\nlunghezza percorso, " + std::to_string(length_m) + "\r\n";
    // Three reference lines are always written, with an unstated one as 0, 0, 0. reading_at
    // consults only km, which holds the stated ones.
    for (size_t r = 0; r < 3; ++r) {
      const StatedReference reference = r < km.size() ? km[r] : StatedReference{0, 0, false};
      text += std::string("progressiva chilometrica ") + kNames[r] + ", " + std::to_string(reference.from_m) + ", " +
              std::to_string(reference.value_m) + ", " + (reference.falling ? "1" : "0") + "\r\n";
    }
    // A single zero gradient from 0 m covers the whole line.
    return text + "[pendenze]\r\npendenza, 0, 0\r\n[fine]\r\n";
  }

  std::string train_source() const {
    std::string text = "[generale]\r\nnumero vetture, 2\r\npercentuale massa frenata, 90\r\n[vel_limite]\r\n";
    // The line speed is 60 from 0 m and 80 from 900 m.
    text += "velocita, 0, 60\r\nvelocita, 900, 80\r\n[stazioni]\r\n";
    for (const StationRow& s : stations_) {
      text += "stazione, " + std::to_string(s.position_m) + ", 11, 200, 0,0,0, 0,0,0, 0,0,0, " +
              std::to_string(s.stop_s) + ", " + std::to_string(s.hour) + ", " + std::to_string(s.minute) + ", 0, " +
              s.name + "\r\n";
    }
    text += "[rallentamenti]\r\n";
    for (const StatedSlowdown& s : slowdowns_) {
      text += "rallentamento, " + std::to_string(s.start_m) + ", " + std::to_string(s.speed_kmh) + ", " +
              std::to_string(s.length_m) + ", 1, " + (s.orientation_boards ? "1" : "0") + ", 0\r\n";
    }
    return text + "[fine]\r\n";
  }

  // The reading at a position, as the line source's references state it.
  std::string reading_at(int32_t position) const {
    std::optional<int64_t> metres;
    for (const StatedReference& r : km) {
      // km is ascending by from_m, so the last reference at or before the position wins. At 20000
      // m with references from 0 and 16000, the second applies. A falling reference subtracts the
      // position from its value.
      if (r.from_m <= position) metres = r.falling ? int64_t{r.value_m} - position : int64_t{r.value_m} + position;
    }
    if (!metres) return "";
    const std::string thousandths = std::to_string(*metres % 1000);
    // Metres are printed as kilometres with three zero-padded decimals: 99050 becomes 99.050.
    return std::to_string(*metres / 1000) + "." + std::string(3 - thousandths.size(), '0') + thousandths;
  }

  int32_t length_m = 0;
  std::vector<StatedReference> km;
  std::vector<StationRow> stations_;
  std::vector<StatedSlowdown> slowdowns_;
};

std::string clock(int32_t minutes) {
  const std::string mm = std::to_string(minutes % 60);
  const std::string hh = std::to_string(minutes / 60);
  // The hours are padded to two characters with a leading space, and the minutes with a leading
  // zero: 486 minutes gives " 8.06".
  return std::string(hh.size() < 2 ? " " : "") + hh + "." + (mm.size() < 2 ? "0" : "") + mm;
}

// The times a station's row shows, columns 50 to 64.
std::string expected_times(const StationRow& s, bool first, bool last) {
  // A passed station leaves all fifteen columns blank.
  if (s.hour == 0 && s.minute == 0) return std::string(15, ' ');
  const int32_t at = s.hour * 60 + s.minute;
  // The first station shows only its departure, on the right. The last shows only its arrival, on
  // the left. Both fill 15 characters like the middle case.
  if (first) return std::string(9, ' ') + clock(at) + " ";
  if (last) return " " + clock(at) + std::string(9, ' ');
  // Arrival is the scheduled time less the stop in whole minutes. At 8.06 with a 60 s stop, the
  // row shows 8.05 and then 8.06.
  return " " + clock(at - s.stop_s / 60) + "   " + clock(at) + " ";
}

void check_train_card(const GeneratedScenario& scenario, const testing::TextPage& card) {
  const size_t rows_a_page = kTimetableRowsPerPage;
  // The page count is the stations divided by the rows a page, rounded up, with at least one page.
  const size_t pages = std::max<size_t>(1, (scenario.stations_.size() + rows_a_page - 1) / rows_a_page);
  ASSERT_EQ(card.size(), pages * kTrainCardPageLines);
  size_t next = 0;
  for (size_t page = 0; page < pages; ++page) {
    const size_t top = page * kTrainCardPageLines;
    EXPECT_EQ(columns(card.line(top + 5), 48, 72),
              "     Scheda n\xB0 " + std::to_string(page + 1) + "/" + std::to_string(pages) + "       ");
    // Every page is the first page's card but for its count and its rows.
    for (size_t n = 1; n <= 17; ++n) {
      if (n != 5) {
        EXPECT_EQ(card.line(top + n), card.line(n)) << "page " << page + 1 << ", line " << n;
      }
    }
    for (size_t n = top + 18; n <= top + 29; ++n) {
      std::string framed = card.line(n);
      framed.replace(22, 5, 5, ' ');  // the track column draws the line with bars of its own
      // Apart from the blanked track column, these are the only bars, and every framed line is 96
      // characters.
      EXPECT_EQ(columns_of(framed, '|'), (std::set<size_t>{3, 9, 15, 49, 65, 69, 76, 96})) << "line " << n;
      EXPECT_EQ(card.line(n).size(), 96u) << "line " << n;
    }
    for (size_t n = top + 18; n <= top + 28; ++n) {
      const std::string& row = card.line(n);
      // A row whose name cell (columns 28 to 48) is blank holds no station and is skipped. Any
      // other row must be the next station in file order, which is how a duplicate or missing
      // station is caught.
      if (columns(row, 28, 48) == std::string(21, ' ')) continue;
      ASSERT_LT(next, scenario.stations_.size()) << "a row too many at line " << n;
      const StationRow& s = scenario.stations_[next];
      const bool first = next == 0;
      const bool last = next + 1 == scenario.stations_.size();
      SCOPED_TRACE(s.name);
      const std::string times = expected_times(s, first, last);
      // Dots follow the name only when both an arrival and a departure show. So the first, the
      // last and passed stations get spaces.
      const bool stops = times.substr(1, 5) != "     " && times.substr(9, 5) != "     ";
      std::string name_cell = "  " + s.name;
      name_cell.append(21 - name_cell.size(), stops ? '.' : ' ');
      EXPECT_EQ(columns(row, 28, 48), name_cell);
      EXPECT_EQ(columns(row, 50, 64), times);
      const std::string reading = scenario.reading_at(s.position_m);
      // The reading is right-aligned in the seven columns 16 to 22.
      EXPECT_EQ(columns(row, 16, 22), std::string(7 - reading.size(), ' ') + reading);
      ++next;
    }
  }
  EXPECT_EQ(next, scenario.stations_.size()) << "stations missing from the card";
}

void check_slowdown_order(const GeneratedScenario& scenario, const testing::TextPage& order) {
  const size_t rows_a_page = kSlowdownRowsPerPage;
  const size_t pages = std::max<size_t>(1, (scenario.slowdowns_.size() + rows_a_page - 1) / rows_a_page);
  ASSERT_EQ(order.size(), pages * kSlowdownOrderPageLines);
  size_t next = 0;
  for (size_t page = 0; page < pages; ++page) {
    const size_t top = page * kSlowdownOrderPageLines;
    for (size_t n = top + 9; n <= top + 36; ++n) {
      EXPECT_EQ(columns_of(order.line(n), '|'), (std::set<size_t>{2, 6, 35, 48, 59, 69, 82})) << "line " << n;
      EXPECT_EQ(order.line(n).size(), 82u) << "line " << n;
    }
    for (size_t n = top + 13; n <= top + 35; ++n) {
      const std::string& row = order.line(n);
      // Only rows with a digit at column 2 are slowdowns. The other lines from 13 to 35 are
      // skipped.
      if (!std::isdigit(static_cast<unsigned char>(row[2]))) continue;
      ASSERT_LT(next, scenario.slowdowns_.size()) << "a row too many at line " << n;
      const StatedSlowdown& s = scenario.slowdowns_[next];
      SCOPED_TRACE("slowdown " + std::to_string(next + 1));
      // Rows number the slowdowns from 1, continuing across pages in file order.
      EXPECT_EQ(std::stoul(columns(row, 3, 5)), next + 1);
      const std::string reading = scenario.reading_at(s.start_m);
      EXPECT_EQ(columns(row, 36, 47), "  " + std::string(7 - reading.size(), ' ') + reading + "   ");
      EXPECT_EQ(std::stoi(columns(row, 49, 58)), s.speed_kmh);
      EXPECT_EQ(std::stoi(columns(row, 60, 68)), s.length_m);
      const std::string letters = columns(row, 70, 81);
      EXPECT_EQ(letters.find('H') != std::string::npos, !s.orientation_boards);
      EXPECT_EQ(letters.find('I') != std::string::npos, s.in_station);
      ++next;
    }
  }
  EXPECT_EQ(next, scenario.slowdowns_.size()) << "slowdowns missing from the order";
}

TEST(CrewDocumentsOfGeneratedScenarios, EveryStationAndSlowdownOnceOnPagesThatKeepTheirRules) {
  struct Case {
    int stations, slowdowns, references;
  };
  // The fixed cases cover a single station, many slowdowns, 30 stations spread over several card
  // pages, and a few counts in between.
  std::vector<Case> cases = {{1, 0, 1}, {1, 40, 3}, {30, 0, 3}, {30, 40, 3}, {11, 21, 1}, {12, 22, 3}};
  for (int stations = 2; stations < 30; stations += 3)
    cases.push_back({stations, (stations * 7) % 41, 1 + stations % 2 * 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stations) + " stations, " + std::to_string(c.slowdowns) + " slowdowns, " +
                 std::to_string(c.references) + " kilometre references");
    const GeneratedScenario scenario(c.stations, c.slowdowns, c.references);
    const Identity identity = ascii_identity("Generata", "77");
    const Compilation compilation = compile_sources(
        SourceTexts{{scenario.line_source(), {}}, {scenario.train_source(), {}}}, identity, /*with_plan=*/false);
    ASSERT_EQ(compilation.status, CompileStatus::compiled);
    ASSERT_FALSE(compilation.error.is_set()) << describe_build_error(compilation.error);

    // With an empty crew sheet, any notice the writer raises fails the case.
    const CrewDocuments documents = write_crew_documents(crew_facts(compilation, identity), CrewSheet{});
    for (const DocumentNotice& notice : documents.notices) ADD_FAILURE() << notice.message;
    check_train_card(scenario, testing::TextPage(documents.train_card));
    check_slowdown_order(scenario, testing::TextPage(documents.slowdown_order));
    const testing::TextPage notes(documents.notes);
    EXPECT_NE(notes.text(4).find(scenario.stations_.size() == 1 ? "Stazione: " : "Stazioni: "), std::string::npos);
  }
}

// What the facts take from the compile: the references as the line source
// wrote them (without the 100 the compile adds to a falling one), the line
// speed and the gradients where they change, the tunnels from their boards,
// the slowdowns in file order.
TEST(CrewFacts, TakeWhatTheCompileRead) {
  const ScenarioFacts facts = testing::built_in_facts();
  EXPECT_EQ(facts.train_number, "4721");
  EXPECT_EQ(facts.route_length_m, 43000);
  EXPECT_EQ(facts.braked_mass_percent, 105);
  EXPECT_EQ(facts.cars, 4);
  ASSERT_EQ(facts.stations.size(), 8u);
  EXPECT_EQ(facts.stations[4].name, "TORRESECCA");
  EXPECT_EQ(facts.stations[4].area_start_m, 22150);
  EXPECT_EQ(facts.stations[4].area_end_m, 22500);
  EXPECT_EQ(facts.stations[4].stop_s, 60);
  // 13.37 is (13 × 60 + 37) × 60 = 49020 s.
  EXPECT_EQ(facts.stations[4].scheduled_s, (13 * 60 + 37) * 60);
  ASSERT_EQ(facts.km_references.size(), 2u);
  EXPECT_EQ(facts.km_references[0].from_m, 0);
  EXPECT_EQ(facts.km_references[0].value_m, 137350);
  EXPECT_TRUE(facts.km_references[0].falling);
  EXPECT_EQ(facts.km_references[1].value_m, 112100);
  std::vector<std::pair<int32_t, int32_t>> speeds;
  for (const LineChange& c : facts.speed_limits_kmh) speeds.emplace_back(c.from_m, c.value);
  EXPECT_EQ(speeds,
            (std::vector<std::pair<int32_t, int32_t>>{{0, 30}, {900, 80}, {3100, 60}, {4050, 80}, {12950, 85}}));
  ASSERT_FALSE(facts.gradients_per_mille.empty());
  // value_at gives the gradient in force at 4000 m.
  EXPECT_EQ(value_at(facts.gradients_per_mille, 4000), 30);
  ASSERT_EQ(facts.tunnels.size(), 1u);
  EXPECT_EQ(facts.tunnels[0].name, "Colle Serrato");
  EXPECT_EQ(facts.tunnels[0].position_m, 3450);
  ASSERT_EQ(facts.slowdowns.size(), 1u);
  EXPECT_EQ(facts.slowdowns[0].start_m, 22050);
  EXPECT_EQ(facts.slowdowns[0].length_m, 150);
  EXPECT_FALSE(facts.slowdowns[0].orientation_boards);
}

}  // namespace
}  // namespace scenario
