/*
 * Tests read_crew_sheet against sheets written as an author saves them: the built-in sheet reads
 * with no notice, each record lands in the points, rows, slowdowns or notes of the sheet with its
 * values, and each mistake yields a notice with its line, column and message. Sheets are built as
 * CR LF text by sheet(), and notices are flattened by described() into one string, so a whole list
 * of notices, or its absence, is checked in one comparison. The last tests show that a bad record
 * is left out while reading goes on, and that unknown words carry candidate spellings.
 */
#include "documents/crew_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "source/built_in/crew_data.h"
#include "source/text_writer.h"

namespace scenario {
namespace {

// A sheet as an author saves it: each line closed by CR LF.
std::string sheet(const std::vector<std::string>& lines) {
  // Every line, the last included, is closed by CR LF, so {"[generale]", "[fine]"} becomes
  // "[generale]\r\n[fine]\r\n".
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string described(const DocumentNotices& notices) {
  // One line per notice: "error " or "warning ", then "line:column " only when the notice has a
  // place, then the message and a newline, as "warning 2:1 unknown keyword ...\n". No notices give
  // "", so comparing with "" asserts a silent reading.
  std::string text;
  for (const DocumentNotice& n : notices) {
    text += (n.error ? "error " : "warning ");
    if (n.place) text += std::to_string(n.place->line) + ":" + std::to_string(n.place->column) + " ";
    text += n.message + "\n";
  }
  return text;
}

TEST(CrewSheet, TheBuiltInSheetReadsWithoutAWord) {
  // The built-in sheet goes through render_text_file first, so it is read from the same kind of
  // text an author's file gives.
  const CrewSheetReading reading = read_crew_sheet(render_text_file(crew_sheet_lines()));
  EXPECT_EQ(described(reading.notices), "");
  const CrewSheet& s = reading.sheet;
  EXPECT_EQ(s.region, "VALSORIA");
  EXPECT_EQ(s.sheets, 2);
  EXPECT_EQ(s.card_end, "ROCCAFIORENZA C.LE");
  EXPECT_EQ(s.braked_mass, "1ALe+1Le");
  ASSERT_EQ(s.points.size(), 3u);
  EXPECT_EQ(s.points[1].name, "G. Colle Serrato");
  EXPECT_EQ(s.points[2].name, "");  // the line on past the last station has no name
  ASSERT_TRUE(s.notes.has_value());
  // The notes keep 29 lines as they stand: the first keeps its leading blanks and the last is an
  // empty line, so nothing is trimmed or dropped at the ends.
  EXPECT_EQ(s.notes->size(), 29u);
  EXPECT_EQ(s.notes->front(), "        Regione Valsoria");
  EXPECT_EQ(s.notes->back(), "");
}

TEST(CrewSheet, RecordsStayOnTheirLines) {
  // Each line below tests one reading rule: keyword case and blanks, a "--" comment line holding
  // commas, a trailing comma, and records spread over three sections.
  const CrewSheetReading reading = read_crew_sheet(sheet({
      "[generale]",
      "Regione ,  VALSORIA",  // any case, blanks around the keyword aside
      "-- a comment, with commas, runs to the end of its line",
      "[orario]",
      "punto,    350,",  // a name left out at the end of its line is empty
      "progressiva,  350",
      "binario,   0, 24, |_|",
      "transito,  17550,  9.05",
      "arrivo,    42150, 13.58",
      "spazio finale, 22300",
      "[rallentamenti]",
      "prescrizioni, 1, A-H-I",
      "[fine]",
  }));
  // The mixed-case keyword, the comment line and the trailing comma draw no notice.
  EXPECT_EQ(described(reading.notices), "");
  const CrewSheet& s = reading.sheet;
  EXPECT_EQ(s.region, "VALSORIA");
  ASSERT_EQ(s.points.size(), 1u);
  EXPECT_EQ(s.points[0].position_m, 350);
  EXPECT_EQ(s.points[0].name, "");
  // The punto record goes to points, so the five rows are progressiva, binario, transito, arrivo
  // and spazio finale, in the order written.
  ASSERT_EQ(s.rows.size(), 5u);
  EXPECT_EQ(s.rows[0].value, RowValue::km);
  EXPECT_EQ(s.rows[0].text, "");
  EXPECT_EQ(s.rows[1].track_column, 24);
  EXPECT_EQ(s.rows[1].text, "|_|");
  EXPECT_EQ(s.rows[2].text, " 9.05");  // as the card writes an hour of one digit
  // arrivo stands on the ninth line of the sheet (the comment line counts), and its place is
  // column 1, where the keyword starts.
  EXPECT_EQ(s.rows[3].place, (SourcePlace{9, 1}));
  EXPECT_EQ(s.rows[4].value, RowValue::closing_blank);
  ASSERT_EQ(s.slowdowns.size(), 1u);
  EXPECT_EQ(s.slowdowns[0].text, "A-H-I");
  // With no [note] section the optional stays empty, which is told apart from a notes section with
  // no lines.
  EXPECT_FALSE(s.notes.has_value());
}

TEST(CrewSheet, NotesAreLinesTakenWhole) {
  // Lines under a notes header are taken whole, commas, "--" and trailing blanks included; the
  // header is matched in any case, and a second notes section adds to the first.
  const CrewSheetReading reading = read_crew_sheet(sheet({
      "[generale]",
      "[note]",
      "        Regione Valsoria",
      "Si parte, si sale, si arriva; -- e si riparte. ",
      "",
      "[orario]",
      "punto, 100, Bivio",
      "[NOTE]",
      "riferimento fine del file",
      "ultima riga",
      "[fine]",
      "",
  }));
  ASSERT_TRUE(reading.sheet.notes.has_value());
  // The three lines of the first section, the empty one included, then "ultima riga" from the
  // second; the line that reads like a file end is the one left out.
  EXPECT_EQ(*reading.sheet.notes,
            (std::vector<std::string>{"        Regione Valsoria", "Si parte, si sale, si arriva; -- e si riparte. ", "",
                                      "ultima riga"}));
  // The punto between the two notes sections is still read, so [orario] ends the first notes
  // block.
  EXPECT_EQ(reading.sheet.points.size(), 1u);
  // The dropped line is the ninth of the sheet; the empty line after "[fine]" draws no notice, as
  // this single warning shows.
  EXPECT_EQ(described(reading.notices),
            "warning 9:1 a notes line that reads \"riferimento fine del file\" would end the notes there, as the "
            "end of a scenario text file: it is left out\n");
}

// Every mistake is told at its line and column, in words the author can act on.
TEST(CrewSheet, MistakesAreToldWhereTheyStand) {
  // Columns point at the value at fault: in "punto, 3x50, Bivio" the seven characters "punto, "
  // come first, so the error is at 2:8. Notices about the sheet as a whole, as a missing
  // "[generale]", carry no place. A first line of plain text before "[generale]" draws nothing on
  // its own, while a keyword line there is warned at its own line.
  const struct {
    std::vector<std::string> lines;  // the sheet, "[generale]" first unless the case is about it
    std::string told;
  } cases[] = {
      {{"[generale]", "regoine, VALSORIA", "[fine]"},
       "warning 2:1 unknown keyword \"regoine\": the line is passed over\n"},
      {{"[generale]", "[orari]", "[fine]"},
       "warning 2:1 section header \"[orari]\" names no section of the crew sheet\n"},
      {{"[generale]", "punto, 3x50, Bivio", "[fine]"}, "error 2:8 expected a whole number, found \"3x50\"\n"},
      {{"[generale]", "binario, 350", "[fine]"},
       "error 2:1 the binario record lacks values on its line: it takes the row's position in metres, a card "
       "column from 23 to 27 and a text\n"},
      {{"[generale]", "arrivo, 2950, 13:15", "[fine]"},
       "error 2:15 \"13:15\" is not a time as the card writes it: hour, point and minutes, as \"13.15\"\n"},
      {{"[generale]", "transito, 2950, 24.10", "[fine]"},
       "error 2:17 \"24.10\" is not a time as the card writes it: hour, point and minutes, as \"13.15\"\n"},
      {{"[generale]", "progressiva, 0, 137+314", "[fine]"},
       "error 2:17 \"137+314\" is not a kilometre reading as the card writes it: kilometres, a point and three "
       "decimals, at most 7 characters, as \"137.314\"\n"},
      {{"[generale]", "velocita massima, 0, 8O", "[fine]"},
       "error 2:22 \"8O\" is not a speed as the card writes it: the digits of the km/h, as \"80\"\n"},
      {{"[generale]", "binario, 0, 26, |_|", "[fine]"},
       "error 2:13 the track diagram fills card columns 23 to 27: \"|_|\" from column 26 does not stay within "
       "them\n"},
      {{"[generale]", "schede, 0", "[fine]"}, "error 2:9 the card has 1 sheet or more, not 0\n"},
      {{"[generale]", "cippo, 0, 134.162", "[fine]"},
       "error 2:8 slowdowns are numbered from 1 in the order of the train source's rows, so 0 names none\n"},
      {{"[generale]", "regione, VAL D'ARNO SUPERIORE", "[fine]"},
       "warning 2:10 \"VAL D'ARNO SUPERIORE\" is wider than the 14 characters its cell holds: it is cut to "
       "\"VAL D'ARNO SUP\"\n"},
      {{"[generale]", "recupero, 2950, 1.0, 2.5", "[fine]"},
       "warning 2:22 \"2.5\" is more than the recupero record takes on its line: it is passed over\n"},
      {{"Turno 12, Valsoria", "regione, VALSORIA", "[generale]", "[fine]"},
       "warning 2:1 the text before \"[generale]\" is not read\n"},
      {{"Turno 12, Valsoria", "[generale]", "[fine]"}, ""},
      {{"regione, VALSORIA", "[fine]"}, "warning the crew sheet has no \"[generale]\": nothing in it is read\n"},
      {{"[generale]", "regione, VALSORIA"},
       "warning 2:1 the crew sheet does not end with a \"[fine]\" line: end it with one\n"},
      {{"[generale]", "[fine]", "", "regione, VALSORIA"}, "warning 4:1 the text after \"[fine]\" is not read\n"},
      {{"", "   "}, "warning the crew sheet is empty: it holds no \"[generale]\" and no record\n"},
      {{"[generale]", "nome, 0, CITT\xC3\x80 ALTA", "[fine]"},
       "warning 2:14 this line is written in UTF-8, but a crew sheet is read as Windows-1252: \"\xC3\x80\" is "
       "stored as \"\xC3\x83\xE2\x82\xAC\"; save the file as Windows-1252\n"},
  };
  for (const auto& c : cases) {
    // The trace shows the second line of the case, or its only line when it has one (1 % 1 is 0);
    // every case needs at least one line, as 1 % size needs a size above zero.
    SCOPED_TRACE(c.lines[1 % c.lines.size()]);
    EXPECT_EQ(described(read_crew_sheet(sheet(c.lines)).notices), c.told);
  }
}

// A malformed value leaves out its record, and the reading goes on to tell the next mistake.
TEST(CrewSheet, TheReadingGoesOnPastAnError) {
  // Two records hold errors here: the first punto, whose position is not a number, and the arrivo,
  // whose time is rejected. Both are left out, and the lines after each are still read.
  const CrewSheetReading reading = read_crew_sheet(sheet({
      "[generale]",
      "punto, abc, Bivio",
      "punto, 400, Bivio",
      "arrivo, 400, 7.5",
      "recupero, 400, 1.0",
      "[fine]",
  }));
  EXPECT_TRUE(reading.has_errors());
  // Only error notices are counted; warnings, if any, do not change this count.
  EXPECT_EQ(std::count_if(reading.notices.begin(), reading.notices.end(), [](const auto& n) { return n.error; }), 2);
  ASSERT_EQ(reading.sheet.points.size(), 1u);
  EXPECT_EQ(reading.sheet.points[0].position_m, 400);
  // The arrivo row is gone, so the one row left is the recupero record.
  ASSERT_EQ(reading.sheet.rows.size(), 1u);
  EXPECT_EQ(reading.sheet.rows[0].value, RowValue::margin);
}

TEST(CrewSheet, UnknownWordsCarryWhatTheyMayMisspell) {
  // Exactly two notices: the misspelt keyword and the misspelt header. The values on the recupro
  // line add no notice of their own.
  const CrewSheetReading reading = read_crew_sheet(sheet({"[generale]", "recupro, 2950, 1.0", "[orari]", "[fine]"}));
  ASSERT_EQ(reading.notices.size(), 2u);
  EXPECT_EQ(reading.notices[0].unknown, "recupro");
  EXPECT_NE(std::find(reading.notices[0].candidates.begin(), reading.notices[0].candidates.end(), "recupero"),
            reading.notices[0].candidates.end());
  EXPECT_EQ(reading.notices[1].unknown, "[orari]");
  // Header candidates are offered with their brackets, as "[orario]".
  EXPECT_NE(std::find(reading.notices[1].candidates.begin(), reading.notices[1].candidates.end(), "[orario]"),
            reading.notices[1].candidates.end());
}

}  // namespace
}  // namespace scenario
