/*
 * Checks the slowdown order form: the built-in page line by line and column by column, its
 * agreement with the built_in slowdown constants, and slowdown_order_lines on facts made in the
 * test. Table lines must keep their seven bars at fixed columns, so fields are read through
 * columns and columns_of by 1-based inclusive column. The facts tests go through line_with, which
 * sets three stations and two kilometre references, and through order_of, which returns the page
 * together with the notices raised while writing it. Crew-sheet values override single cells of a
 * row chosen by its number, and rows run on over pages of 45 lines with 21 rows each.
 */
#include "documents/slowdown_order.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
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

class SlowdownOrder : public ::testing::Test {
 protected:
  // Every test reads lines up to 45, the length of one page.
  void SetUp() override { ASSERT_EQ(page_.size(), 45u); }
  const std::string& line(size_t n) const { return page_.line(n); }

  const testing::TextPage page_{testing::built_in_documents().slowdown_order};
};

// A row with no slowdown: bars at columns 2, 6, 35, 48, 59, 69 and 82, with blanks between them.
constexpr const char* kEmptyRow = " |   |                            |            |          |         |            |";

TEST_F(SlowdownOrder, LinesAreExact) {
  testing::expect_lines(page_,
                        {
                            {1, ""},
                            {2, "                               Modulo M. 3"},
                            {3, "                           ORDINE DI RALLENTAMENTO"},
                            {4, " ________________________________________________________________________________"},
                            {5, "  Linea  VALDORENA C.- MORLAVESA"},
                            {6, ""},
                            {7, "  Si ordina al macchinista del treno 4721 di effettuare i seguenti rallentamenti"},
                            {8, "  _______________________________________________________________________________"},
                            {9, " |   |                            |Inizio dopo |          |         |            |"},
                            {10, " | N.|      FRA LE STAZIONI       | il cippo   | Velocita'|Lunghezza|Prescrizioni|"},
                            {11, " |   |   (o nelle Stazioni di)    |chilometrico|          |   metri | specifiche |"},
                            {12, " |___|____________________________|____________|__________|_________|____________|"},
                            {13, " |01 |      TORRESECCA            |  134.162   |   30     |  150    |A-H-I       |"},
                            {14, " |* *|* * * * * * * * * * * * * * |* * * * * * |* * * * * |* * * * *|* * * * * * |"},
                            {16, kEmptyRow},
                            {36, " |___|____________________________|____________|__________|_________|____________|"},
                            {37, ""},
                            {38, "              Prescrizioni specifiche"},
                            {39, " A - Da rispettare con tutto il treno (per i treni viaggiatori)"},
                            {40, " B - Interessa anche la stazione di......."},
                            {41, " D - Rallentamneto N. ... e N. ...  sono contigui"},
                            {42, " C - Da rispettare dalle ore ....  alle ore ..... di tutti"},
                            {43, "     i giorni esclusi i seguenti:........."},
                            {44, " H - Segnale di avviso rallentamento sprovvisto di tavole di orientamento"},
                            {45, " I - Interessa anche il primo binario della stazione di Torresecca."},
                        });
  // The form is plain ASCII, one line a CR LF.
  for (char c : page_.bytes()) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST_F(SlowdownOrder, TableRowsRepeatAndKeepTheirRules) {
  // These are the 1-based columns of the bars; every line from the heading (9) to the bottom rule
  // (36) must be 82 characters long, with bars only there.
  const std::set<size_t> rules{2, 6, 35, 48, 59, 69, 82};
  for (size_t n = 9; n <= 36; ++n) {
    EXPECT_EQ(line(n).size(), 82u) << "line " << n;
    EXPECT_EQ(columns_of(line(n), '|'), rules) << "line " << n;
  }
  EXPECT_EQ(line(15), line(14));
  for (size_t n = 16; n <= 35; ++n) EXPECT_EQ(line(n), kEmptyRow) << "line " << n;
  // No line of the form may end in a blank.
  for (const std::string& l : page_.lines()) EXPECT_FALSE(!l.empty() && l.back() == ' ') << l;
}

TEST_F(SlowdownOrder, LegendKeepsItsOrder) {
  std::string letters;
  for (size_t n = 39; n <= 45; ++n) {
    if (columns(line(n), 3, 5) == " - ") letters += line(n)[1];
  }
  // D stands before C, in the order the form prints them.
  EXPECT_EQ(letters, "ABDCHI");
  EXPECT_EQ(columns(line(43), 1, 6), "     i");  // prescription C goes on
}

// The order must name the slowdown the train source places: its station, speed and length.
TEST_F(SlowdownOrder, AgreesWithTheTrainSource) {
  const bi::Station& station = bi::kStations[4];  // the slowdown lies in Torresecca's area
  std::string upper;
  for (char c : station.name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string capitalised = upper.substr(0, 1);
  for (char c : upper.substr(1)) capitalised += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  const std::string& row = line(13);
  // The station cell begins with six blanks in columns 7 to 12, and the name starts at column 13.
  EXPECT_EQ(columns(row, 7, 12), "      ");
  EXPECT_EQ(columns(row, 13, 12 + upper.size()), upper);
  // atoi skips the leading blanks of the speed cell (columns 49 to 58); the next check pins the
  // number to start at column 52, after three blanks.
  EXPECT_EQ(std::atoi(columns(row, 49, 58).c_str()), bi::kSlowdownSpeed);
  EXPECT_EQ(columns(row, 49, 51), "   ");
  // The length cell (columns 60 to 68) is read the same way, with its number starting at column
  // 62.
  EXPECT_EQ(std::atoi(columns(row, 60, 68).c_str()), bi::kSlowdownLength);
  EXPECT_EQ(columns(row, 60, 61), "  ");
  EXPECT_TRUE(line(45).ends_with(" di " + capitalised + ".")) << line(45);

  // The named station is the one whose area holds the slowdown: the nearest to it.
  const auto distance = [](const bi::Station& s) { return std::abs(s.position - bi::kSlowdownPosition); };
  // EXPECT_LE lets another station tie for nearest, but none may be nearer to kSlowdownPosition.
  for (const bi::Station& other : bi::kStations) EXPECT_LE(distance(station), distance(other)) << other.name;
}

// The order written from facts of our own.

StationFact station(std::string name, int32_t position) {
  // A station whose area runs 200 m either side of its position, with a 60 s stop and a time of 8
  // * 3600 seconds.
  return {std::move(name), position, position - 200, position + 200, 60, 8 * 3600};
}

// Città Alta's area runs from 3800 to 4200 m and MONTE's from 8800 to 9200 m. The unflagged
// reference gives readings of 12000 plus the position, and from 5000 m on the flagged one gives
// 30000 minus the position.
ScenarioFacts line_with(std::vector<SlowdownFact> slowdowns) {
  ScenarioFacts facts;
  facts.train_number = "2210";
  facts.stations = {station("LAGOBIANCO", 0), station("Città Alta", 4000), station("MONTE", 9000)};
  facts.km_references = {{0, 12000, false}, {5000, 30000, true}};
  facts.slowdowns = std::move(slowdowns);
  return facts;
}

struct Order {
  testing::TextPage page;
  DocumentNotices notices;
};

// Gathers the notices raised while the order is written and returns them with the page.
Order order_of(const ScenarioFacts& facts, const CrewSheet& sheet = {}) {
  DocumentNotices notices;
  LineBuffer lines = slowdown_order_lines(facts, sheet, notices);
  return {testing::TextPage(lines), std::move(notices)};
}

TEST(SlowdownOrderFromFacts, EachSlowdownIsARowWithItsPlaceAndPrescriptions) {
  // Rows keep the order the slowdowns are given in, not the order of their positions. A slowdown
  // inside a station's area is named after that station and gets I; one between areas names the
  // stations on either side; one past the last area names the last station. A false last field
  // adds H. The posts follow the km references: 3900 m reads 15.900, and 9600 m reads 30000 -
  // 9600, which is 20.400.
  const Order order = order_of(line_with({
      {3900, 30, 150, false},  // in Città Alta's area, without orientation boards
      {2000, 60, 400, true},   // between the first two stations
      {9600, 20, 2000, true},  // past the last station
      {5500, 40, 100, false},  // where the kilometres fall
  }));
  EXPECT_TRUE(order.notices.empty());
  ASSERT_EQ(order.page.size(), 45u);
  testing::expect_lines(order.page,
                        {
                            {5, "  Linea  LAGOBIANCO- MONTE"},
                            {7, "  Si ordina al macchinista del treno 2210 di effettuare i seguenti rallentamenti"},
                            {13, " |01 |      CITTÀ ALTA            |   15.900   |   30     |  150    |H-I         |"},
                            {14, " |02 |      LAGOBIANCO-CITTÀ ALTA |   14.000   |   60     |  400    |            |"},
                            {15, " |03 |      MONTE                 |   20.400   |   20     |  2000   |            |"},
                            {16, " |04 |      CITTÀ ALTA-MONTE      |   24.500   |   40     |  100    |H           |"},
                            {17, " |* *|* * * * * * * * * * * * * * |* * * * * * |* * * * * |* * * * *|* * * * * * |"},
                            {19, " |   |                            |            |          |         |            |"},
                            {45, " I - Interessa anche il primo binario della stazione di Città Alta."},
                        });
}

TEST(SlowdownOrderFromFacts, TheCrewSheetSetsTheRowsByNumber) {
  CrewSheet sheet;
  // Each entry gives a row number, a cell, its text and the crew-sheet place a notice reports. Row
  // 2's station text replaces the whole cell from column 7, indent included, and is cut to the
  // cell's 28 characters; there is no row 3.
  sheet.slowdowns = {{1, SlowdownValue::prescriptions, "A-I", {3, 1}},
                     {2, SlowdownValue::post, "14.162", {4, 1}},
                     {2, SlowdownValue::prescriptions, "B-I", {5, 1}},
                     {2, SlowdownValue::stations, "PRESSO IL BIVIO DEL LAGO GRANDE", {6, 1}},
                     {3, SlowdownValue::speed, "10", {7, 1}}};
  const Order order = order_of(line_with({{3900, 30, 150, false}, {2000, 60, 400, true}}), sheet);
  testing::expect_lines(order.page,
                        {
                            {13, " |01 |      CITTÀ ALTA            |   15.900   |   30     |  150    |A-I         |"},
                            {14, " |02 |PRESSO IL BIVIO DEL LAGO GRA|   14.162   |   60     |  400    |B-I         |"},
                            // Only a slowdown that lies in a station names one for prescription I.
                            {45, " I - Interessa anche il primo binario della stazione di Città Alta."},
                        });
  // Only the value aimed at the missing row 3 raises a notice, and that notice carries its
  // crew-sheet place.
  ASSERT_EQ(order.notices.size(), 1u);
  EXPECT_EQ(order.notices[0].place, (SourcePlace{7, 1}));
  EXPECT_EQ(order.notices[0].message,
            "the train source has 2 slowdown rows, so slowdown 3 is none of them: this value is passed over");
}

// Twenty-one rows a page; the asterisks close the list only after its last row.
TEST(SlowdownOrderFromFacts, RowsRunOnOverPages) {
  // A count of 0 or 21 fits one page; 22 and 40 need two pages, whose second page holds 1 and 19
  // rows.
  for (const size_t count : {size_t{0}, size_t{21}, size_t{22}, size_t{40}}) {
    SCOPED_TRACE(count);
    std::vector<SlowdownFact> slowdowns;
    // Slowdowns lie 100 m apart from 1000 m on; only their count matters here.
    for (size_t i = 0; i < count; ++i) slowdowns.push_back({static_cast<int32_t>(1000 + 100 * i), 30, 50, true});
    const Order order = order_of(line_with(slowdowns));
    const size_t pages = count <= 21 ? 1 : 2;
    ASSERT_EQ(order.page.size(), 45 * pages);
    for (size_t page = 0; page < pages; ++page) {
      const size_t top = page * 45;
      // A single page shows no sheet count, while with two pages each header adds its page number
      // out of 2.
      EXPECT_EQ(order.page.text(top + 2), pages == 1
                                              ? "                               Modulo M. 3"
                                              : "                               Modulo M. 3          Foglio n° " +
                                                    std::to_string(page + 1) + "/2");
      size_t rows = 0;
      size_t asterisks = 0;
      for (size_t n = top + 13; n <= top + 35; ++n) {
        const std::string& l = order.page.line(n);
        EXPECT_EQ(columns_of(l, '|'), (std::set<size_t>{2, 6, 35, 48, 59, 69, 82})) << "line " << n;
        if (l.starts_with(" |* *")) ++asterisks;
        // A digit in column 3 marks a numbered row; the numbering runs on across pages, so page 2
        // starts at 22.
        if (std::isdigit(static_cast<unsigned char>(l[2]))) {
          EXPECT_EQ(std::stoul(l.substr(2, 3)), page * 21 + rows + 1) << "line " << n;
          ++rows;
        }
      }
      const bool last = page + 1 == pages;
      EXPECT_EQ(rows, last ? count - page * 21 : 21);
      // Only the last page closes the list with its two asterisk lines, and it does so even when
      // it holds no row.
      EXPECT_EQ(asterisks, last ? 2u : 0u);
      EXPECT_EQ(order.page.line(top + 36),
                " |___|____________________________|____________|__________|_________|____________|");
    }
  }
}

}  // namespace
}  // namespace scenario
