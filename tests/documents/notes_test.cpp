/*
 * Checks the built-in notes page byte for byte and against the built_in scenario constants, then
 * checks notes_lines on facts built inside the test. The fixture loads the built-in notes for each
 * test and asserts its 29 lines before any test body runs. line returns the stored line by
 * reference, as the byte checks need, while text returns a string of its own that the prose checks
 * compare with. Station, region and destination names come from the built_in constants and are
 * brought to the page's spelling by capitalised, so a change to those constants shows up here. The
 * last two tests call notes_lines directly and read its output back through a TextPage.
 */
#include "documents/notes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "source/built_in/scenario.h"
#include "support/built_in_documents.h"
#include "support/text_pages.h"

namespace scenario {
namespace {

namespace bi = built_in;

class Notes : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(page_.size(), 29u); }
  const std::string& line(size_t n) const { return page_.line(n); }
  std::string text(size_t n) const { return page_.text(n); }

  const testing::TextPage page_{testing::built_in_documents().notes};
};

TEST_F(Notes, QuotedLinesAreExact) {
  testing::expect_lines(
      page_, {
                 {1, "        Regione Valsoria"},
                 {2, "Linea Valdorena C.le-Morlavesa"},
                 {4, "Il tracciato misura 42,2 Km. Si parte da Valdorena C.le stazione di testa e si scende sino ad"},
                 {8, "Preceduta da un tratto di doppio binario, è Morlavesa."},
                 {17, "Treno Simulato:"},
                 {18, "R 4721 Valdorena C.-Roccafiorenza C.."},
                 {19, "Il nostro treno è composto da 2 ALe 582 e 2 rimorchi Le 763 così M+R+R+M."},
                 {20, "Nel turno estivo ha lo stesso orario ma composizione 1 ALe 582+1 Le 562."},
                 {24, "Sono graditi consigli e suggerimenti. Buon lavoro."},
             });
}

TEST_F(Notes, LengthsAndBlanksAreKept) {
  const std::set<size_t> empty{3, 16, 25, 29};
  const std::set<size_t> trailing_blank{13, 22, 26, 28};
  for (size_t n = 1; n <= 29; ++n) {
    const std::string& l = line(n);
    SCOPED_TRACE("line " + std::to_string(n));
    EXPECT_EQ(l.empty(), empty.contains(n));
    if (!l.empty()) {
      EXPECT_GE(l.size(), 15u);
      EXPECT_LE(l.size(), 387u);
      EXPECT_EQ(l.back() == ' ', trailing_blank.contains(n));
    }
  }
  // The long line is written whole, on one line, with exactly one blank at its end.
  EXPECT_EQ(line(22).size(), 387u);
  EXPECT_TRUE(line(22).ends_with(". "));
  for (size_t n = 26; n <= 28; ++n) EXPECT_EQ(line(n).front(), ' ') << "line " << n;
  EXPECT_NE(line(28).find("@example.org"), std::string::npos);
}

TEST_F(Notes, AccentsAreSingleBytes) {
  const std::set<unsigned char> accents{0xE0, 0xE8, 0xEC, 0xF2, 0xF9};
  // Any byte at or above 0x80 must be one of the five single bytes listed above.
  for (char byte : page_.bytes()) {
    const auto c = static_cast<unsigned char>(byte);
    if (c >= 0x80) {
      EXPECT_TRUE(accents.contains(c)) << "byte " << static_cast<int>(c);
    }
  }
  // These checks use line, the stored bytes, so each accented letter must be exactly the one byte
  // written in the literal.
  EXPECT_TRUE(line(8).ends_with(", \xE8 Morlavesa."));
  EXPECT_NE(line(14).find("realt\xE0"), std::string::npos);
}

// A word starts at the first character and after each blank; that character goes to upper case and
// all others to lower, so VALDORENA C.LE becomes Valdorena C.le, since a dot starts no word. Each
// byte is passed as unsigned char, which toupper and tolower require.
std::string capitalised(std::string_view name) {
  std::string out;
  bool word_start = true;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    out += static_cast<char>(word_start ? std::toupper(u) : std::tolower(u));
    word_start = c == ' ';
  }
  return out;
}

// The built-in station at index i, spelled as the notes spell it.
std::string station(size_t i) { return capitalised(bi::kStations[i].name); }

// The line description tells, in this order, the facts a driver needs before the run.
TEST_F(Notes, LineDescriptionTellsItsFactsInOrder) {
  // Each fact is paired with the page line it must stand on and listed in page order; names come
  // from the built_in constants, so they follow the train source.
  const struct {
    std::string fact;
    size_t line;
  } facts[] = {
      {"42,2 Km", 4},
      {"stazione di testa", 4},
      {"si scende", 4},
      {station(1), 5},
      {"30 per mille", 5},
      {station(2), 5},
      {"indicatore di direzione", 6},
      {"cifra 1", 6},
      {capitalised(bi::kJunctionBranch), 6},
      {"cifra 2", 6},
      {"progressiva chilometrica", 7},
      {"doppio binario", 8},
      {"binario di destra", 9},
      {"cambia banco", 9},
      {capitalised(bi::kDestination), 9},
      {"binario unico", 10},
      {"non è elettrificata", 10},
      {"blocco elettrico manuale", 11},
      {"Controllo Centralizzato del Traffico", 11},
      {station(0), 11},
      {"chilometro per chilometro", 12},
      {"Prefazione all'Orario", 12},
      {"passaggi a livello", 13},
      {"segnali", 13},
      {"gallerie", 13},
      {"tabelle \"F\"", 13},
      {"realtà", 14},
      {"Ringrazio l'amico", 15},
  };
  std::string description;
  for (size_t n = 4; n <= 15; ++n) description += text(n) + "\n";
  size_t previous = 0;
  for (const auto& f : facts) {
    // Searching from the end of the previous match makes order part of the check: a fact that
    // appears only earlier in the text fails as missing.
    const size_t at = description.find(f.fact, previous);
    ASSERT_NE(at, std::string::npos) << f.fact << " missing or out of order";
    const auto line_breaks =
        std::count(description.begin(), description.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    EXPECT_EQ(static_cast<size_t>(line_breaks) + 4, f.line) << f.fact;
    previous = at + f.fact.size();
  }
}

// Names, region and destination must be those the train source and the other papers show.
TEST_F(Notes, TrainDescriptionAgreesWithTheScenario) {
  std::string region = text(1).substr(16);
  for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(region, bi::kRegion);
  EXPECT_EQ(text(2), "Linea " + station(0) + "-" + station(bi::kStations.size() - 1));
  EXPECT_EQ(text(18), "R " + std::string(bi::kTrainNumber) + " Valdorena C.-" + capitalised(bi::kDestination) + " C..");

  EXPECT_NE(text(21).find("senso inverso"), std::string::npos);
  EXPECT_EQ(text(21).find("R " + std::string(bi::kTrainNumber)), std::string::npos) << "another train, not ours";
  for (size_t i : {0u, 1u, 2u, 4u, 5u, 7u}) EXPECT_NE(text(22).find(station(i)), std::string::npos) << station(i);
  EXPECT_NE(text(23).find("Deposito Locomotive di Valdorena"), std::string::npos);
}

// Without prose of its own in the crew sheet, the notes tell the line's facts.
TEST(NotesFromFacts, TellTheLinesFacts) {
  // The unflagged reference adds the position to 12000, so 1000 m reads km 13+000, while from 5000
  // m the flagged one subtracts it from 30000, so 6000 m reads km 24+000 and 8950 m reads km
  // 21+050. The 9050 m route shows as 9,1 Km and the 8950 m between the end stations as 9,0 Km;
  // the steepest gradient is the -18 at 2000 m.
  ScenarioFacts facts;
  facts.train_number = "2210";
  facts.route_length_m = 9050;
  facts.cars = 3;
  facts.braked_mass_percent = 95;
  facts.stations = {{"LAGOBIANCO", 0, -150, 150, 1, 8 * 3600},
                    {"CITTÀ ALTA", 4000, 3800, 4200, 60, 8 * 3600 + 600},
                    {"MONTE C.le", 8950, 8800, 9100, 0, 8 * 3600 + 1200}};
  facts.km_references = {{0, 12000, false}, {5000, 30000, true}};
  facts.speed_limits_kmh = {{0, 60}, {1000, 90}, {6000, 40}};
  facts.gradients_per_mille = {{0, 0}, {300, 12}, {2000, -18}, {2500, 0}};
  facts.tunnels = {{"Colle Serrato", 5500}};

  CrewSheet sheet;
  sheet.region = "VALSORIA";
  DocumentNotices notices;
  // The crew sheet gives no prose, so the page is written from the facts alone and must raise no
  // notice.
  const testing::TextPage page{notes_lines(facts, sheet, notices)};
  EXPECT_TRUE(notices.empty());
  std::vector<std::string> lines;
  for (size_t n = 1; n <= page.size(); ++n) lines.push_back(page.text(n));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "        Regione Valsoria",
                       "Linea Lagobianco-Monte C.le",
                       "",
                       "Il percorso simulato misura 9,1 Km; da Lagobianco a Monte C.le si percorrono 9,0 Km.",
                       "Stazioni: Lagobianco (km 12+000), Città Alta (km 16+000) e Monte C.le (km 21+050).",
                       "La progressiva chilometrica è crescente dall'inizio del percorso e decrescente da 5000 m.",
                       "La pendenza più forte è del 18 per mille in discesa, al km 14+000.",
                       "Velocità massime della linea: 60 km/h dall'inizio, 90 km/h dal km 13+000, 40 km/h dal km "
                       "24+000.",
                       "Galleria: Colle Serrato al km 24+500.",
                       "",
                       "Treno Simulato:",
                       "Treno 2210, 3 vetture, percentuale di massa frenata 95%.",
                       "",
                   }));
}

TEST(NotesFromFacts, TheCrewSheetsProseIsTheNotes) {
  CrewSheet sheet;
  sheet.notes = std::vector<std::string>{"  Una riga, con virgole. ", "", "Fine"};
  DocumentNotices notices;
  // Notes given in the crew sheet become the page line for line, with blanks kept at both ends,
  // even when the facts are empty.
  const testing::TextPage page{notes_lines(ScenarioFacts{}, sheet, notices)};
  ASSERT_EQ(page.size(), 3u);
  EXPECT_EQ(page.text(1), "  Una riga, con virgole. ");
  EXPECT_EQ(page.text(2), "");
}

}  // namespace
}  // namespace scenario
