// What a diagnostic carries besides its text: its code, the range of its
// field, the hint, the related places and the fix-its; and that applying a
// fix-it makes its diagnostic go away.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile.h"
#include "compiler/diagnostics.h"
#include "source/windows1252.h"
#include "support/applied_fix.h"
#include "support/clean_sources.h"
#include "support/source_rows.h"

namespace scenario {
namespace {

using testing::applied_fix;
using testing::clean_line_with;
using testing::clean_train_with;
using testing::lines;


// Compiles the line and train texts together under identity T/1 and returns every diagnostic the
// compile collects, in the order it reports them; the compile's own result is not looked at.
std::vector<Diagnostic> told(const std::string& line, const std::string& train) {
  std::vector<Diagnostic> diagnostics;
  compile_sources({{line, {}}, {train, {}}}, ascii_identity("T", "1"), true, &diagnostics);
  return diagnostics;
}

}  // namespace

// Readable failures.
void PrintTo(const SourceRange& r, std::ostream* out) {
  *out << r.start.line << ":" << r.start.column << "-" << r.end.line << ":" << r.end.column;
}
// These printers sit in namespace scenario, outside the anonymous namespace, so gtest finds them
// by argument-dependent lookup and prints failing ranges as line:column-line:column.
void PrintTo(const RelatedPlace& p, std::ostream* out) {
  *out << "source " << static_cast<int>(p.source) << " ";
  // Reuses the SourceRange printer, so the range reads the same as in other failures.
  PrintTo(p.range, out);
  *out << " \"" << p.message << "\"";
}
void PrintTo(const TextEdit& e, std::ostream* out) {
  *out << "source " << static_cast<int>(e.source) << " ";
  PrintTo(e.range, out);
  *out << " \"" << e.text << "\"";
}

namespace {

SourceRange range(int line, int column, int end_line, int end_column) {
  return {{line, column}, {end_line, end_column}};
}

// The clean train with its second station, B, timed `time` ("10,3,0") instead.
std::string train_with_b_timed(std::string_view time) {
  return lines({"[generale]", "[aderenze]", "aderenza, 0, 100", "[vel_limite]", "velocita, 0, 80", "[stazioni]",
                "stazione, 0, 7, 300, 0,0,0, 0,0,0,0,0,0,0, 10,0,0, A",
                "stazione, 4000, 7, 300, 0,0,0, 0,0,0,0,0,0,60, " + std::string(time) + ", B", "[fine]"});
}

// One case: the two sources to compile, the code of the diagnostic to look at, and everything that
// diagnostic must carry.
struct Carried {
  const char* what;
  std::string line;
  std::string train;
  std::string code;  // of the diagnostic looked at: the first told with it
  SourceFile source;
  // std::nullopt where the diagnostic names no range, as for a train source without [generale].
  std::optional<SourceRange> range;
  // Empty when the diagnostic has no hint; a non-empty hint must also end the message after "; ".
  std::string hint;
  // Places the diagnostic points to besides its own, each with its own source, range and message.
  std::vector<RelatedPlace> related;
  std::vector<std::vector<TextEdit>> fixes;  // the edits of each alternative
};

TEST(DiagnosticModel, EachCarriesItsCodeRangeHintRelatedPlacesAndFixIts) {
  using enum SourceFile;
  const Carried cases[] = {
      {"a misspelt keyword", clean_line_with({"pendeza, 1000, 2"}), clean_train_with({}), "unknown-keyword", line, range(5, 1, 5, 8),
       "did you mean \"pendenza\"?", {}, {{{line, range(5, 1, 5, 8), "pendenza"}}}},
      {"a misspelt section header", clean_line_with({}), clean_train_with({"[stazion]"}), "unknown-header", train, range(9, 1, 9, 10),
       "did you mean \"[stazioni]\"?", {}, {{{train, range(9, 1, 9, 10), "[stazioni]"}}}},
      {"a general keyword in capitals", lines({"[generale]", "lunghezza percorso, 5000", "Sfondo uno, 2", "[fine]"}),
       clean_train_with({}), "general-keyword-case", line, range(3, 1, 3, 11), "write \"sfondo uno\"", {},
       {{{line, range(3, 1, 3, 11), "sfondo uno"}}}},
      {"a position off the cells: the value itself is replaced", clean_line_with({"pendenza,  1020 , 1"}), clean_train_with({}),
       "off-grid", line, range(5, 1, 5, 9), "write 1000 or 1050", {},
       {{{line, range(5, 12, 5, 16), "1000"}}, {{line, range(5, 12, 5, 16), "1050"}}}},
      {"a slowdown's length off the cells: its third value", clean_line_with({}),
       clean_train_with({"rallentamento, 3000, 30, 230, 1, 0, 0"}), "off-grid", train, range(9, 1, 9, 14),
       "write 200 or 250", {}, {{{train, range(9, 26, 9, 29), "200"}}, {{train, range(9, 26, 9, 29), "250"}}}},
      {"a board's speed off the 5 km/h steps, values separated by blanks alone",
       clean_line_with({"indicatori_vmax, 900, 60 80 82 0, , , , 0"}), clean_train_with({}), "speed-step", line, range(5, 1, 5, 16),
       "write 80 or 85", {}, {{{line, range(5, 29, 5, 31), "80"}}, {{line, range(5, 29, 5, 31), "85"}}}},
      {"a gradient out of order: the earlier one is the related place",
       clean_line_with({"pendenza, 2000, 2", "pendenza, 1000, 3"}), clean_train_with({}), "out-of-order", line, range(6, 1, 6, 9), "",
       {{line, range(5, 1, 5, 9), "the one at 2000 m, earlier in the file"}}, {}},
      {"a record short of values: the line its reading ran into", clean_line_with({}),
       clean_train_with({"stazione, 4800, 25, 200, 0,0,0, 0,0,0,0,0,0,0, 0,0,0", "numero vetture, 4"}), "short-record", train,
       range(9, 1, 9, 9), "", {{train, range(10, 1, 10, 15), "the last value the stazione record took"}}, {}},
      {"error 16: the board of the line source holding the cell", clean_line_with({"cartello_indicatore, 2950, (A)"}),
       clean_train_with({"segnale, 2950, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0"}), "16", train, range(9, 1, 9, 8),
       "write 2900 or 3000, the nearest positions where all its cells are free",
       {{line, range(5, 1, 5, 20), "the record that put a sign board into cell 60"}},
       {{{train, range(9, 10, 9, 14), "2900"}}, {{train, range(9, 10, 9, 14), "3000"}}}},
      {"error 17: the signal in the warning board's cell", clean_line_with({}),
       clean_train_with({"segnale, 1750, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0", "rallentamento, 2950, 30, 200, 1, 0, 0"}), "17",
       train, range(10, 1, 10, 14), "write 2900 or 3000, the nearest positions where all its cells are free",
       {{train, range(9, 1, 9, 8), "the record that put a signal into cell 36"}},
       {{{train, range(10, 16, 10, 20), "2900"}}, {{train, range(10, 16, 10, 20), "3000"}}}},
      {"error 6: the nearest free positions, as fix-its of the position",
       clean_line_with({"cartello_indicatore, 350, (A)", "cartello_indicatore, 375, (B)"}), clean_train_with({}), "6",
       line, range(6, 1, 6, 20), "write 300 or 400, the nearest positions where all its cells are free",
       {{line, range(5, 1, 5, 20), "the record that put a sign board into cell 8"}},
       {{{line, range(6, 22, 6, 25), "300"}}, {{line, range(6, 22, 6, 25), "400"}}}},
      {"error 7: a code point takes the cell of its position", clean_line_with({}),
       clean_train_with({"segnale, 2000, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0", "abbattimento, 2050, 1"}), "7", train,
       range(10, 1, 10, 13), "write 2000 or 2100, the nearest positions where all its cells are free",
       {{train, range(9, 1, 9, 8), "the record that put a signal into cell 41"}},
       {{{train, range(10, 15, 10, 19), "2000"}}, {{train, range(10, 15, 10, 19), "2100"}}}},
      {"error 18: the signal in the start board's cell", clean_line_with({}),
       clean_train_with({"segnale, 2950, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0", "rallentamento, 2950, 30, 200, 1, 0, 0"}), "18",
       train, range(10, 1, 10, 14), "write 2900 or 3000, the nearest positions where all its cells are free",
       {{train, range(9, 1, 9, 8), "the record that put a signal into cell 60"}},
       {{{train, range(10, 16, 10, 20), "2900"}}, {{train, range(10, 16, 10, 20), "3000"}}}},
      {"error 19: the signal in the end board's cell", clean_line_with({}),
       clean_train_with({"segnale, 3150, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0", "rallentamento, 2950, 30, 200, 1, 0, 0"}), "19",
       train, range(10, 1, 10, 14), "write 2900 or 3000, the nearest positions where all its cells are free",
       {{train, range(9, 1, 9, 8), "the record that put a signal into cell 64"}},
       {{{train, range(10, 16, 10, 20), "2900"}}, {{train, range(10, 16, 10, 20), "3000"}}}},
      {"error 20: all four orientation boards' cells free where it is moved", clean_line_with({}),
       clean_train_with({"segnale, 1700, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0", "rallentamento, 2950, 30, 200, 1, 1, 0"}), "20",
       train, range(10, 1, 10, 14), "write 2850 or 3150, the nearest positions where all its cells are free",
       {{train, range(9, 1, 9, 8), "the record that put a signal into cell 35"}},
       {{{train, range(10, 16, 10, 20), "2850"}}, {{train, range(10, 16, 10, 20), "3150"}}}},
      {"error 21: a speed board beside another", clean_line_with({"indicatori_vmax, 1000, 80, 80, 80, 0, , , , 0",
                                                                  "indicatori_vmax, 1000, 80, 80, 80, 0, , , , 0"}),
       clean_train_with({}), "21", line, range(6, 1, 6, 16),
       "write 950 or 1050, the nearest positions where all its cells are free",
       {{line, range(5, 1, 5, 16), "the record that put a speed-limit indicator board into cell 21"}},
       {{{line, range(6, 18, 6, 22), "950"}}, {{line, range(6, 18, 6, 22), "1050"}}}},
      {"approach codes written over: the signal that wrote them", clean_line_with({}),
       clean_train_with({"segnale, 2000, 1,4,1, 0,0, 0,0,0,0, 0", "segnale, 1900, 1,4,1, 0,0, 0,0,0,0, 0"}),
       "approach-codes-replaced", train, range(10, 1, 10, 8), "",
       {{train, range(9, 1, 9, 8), "the signal whose approach codes are replaced"}}, {}},
      {"a stop point over a board: the board's record", clean_line_with({"cartello_indicatore, 200, (X)"}),
       clean_train_with({}), "stop-point-over-marker", train, range(7, 1, 7, 9), "",
       {{line, range(5, 1, 5, 20), "the record that put a sign board into cell 5"}}, {}},
      {"a record kept once, written twice: the one it replaces",
       lines({"[generale]", "lunghezza percorso, 5000", "sfondo uno, 1", "sfondo uno, 2", "[pendenze]", "[fine]"}),
       clean_train_with({}), "record-kept-once", line, range(4, 1, 4, 11), "",
       {{line, range(3, 1, 3, 11), "the sfondo uno it replaces"}}, {}},
      {"a slowdown's end board under its start board", clean_line_with({}),
       clean_train_with({"rallentamento, 3000, 30, 20, 1, 0, 0"}), "slowdown-end-lost", train, range(9, 1, 9, 14), "",
       {}, {}},
      {"a curve run too fast: the speed row, and the speed to write as the hint", clean_line_with({"curvad6, 2000, 300"}),
       clean_train_with({"velocita, 1000, 110"}), "curve-too-fast", line, range(5, 1, 5, 8),
       "lower it to 85 km/h here", {{train, range(9, 1, 9, 9), "the line speed limit of 110 km/h"}}, {}},
      {"a speed board unlike the line: the speed row beside it",
       clean_line_with({"indicatori_vmax, 2100, 75, 80, 80, 0, , , , 0"}), clean_train_with({"velocita, 2050, 60"}),
       "speed-board-unlike-line", line, range(5, 1, 5, 16), "",
       {{train, range(9, 1, 9, 9), "the line speed limit of 60 km/h"}}, {}},
      {"a slowdown that slows nothing: the speed row through it", clean_line_with({}),
       clean_train_with({"rallentamento, 3000, 80, 150, 1, 0, 0"}), "slowdown-not-slower", train, range(9, 1, 9, 14),
       "", {{train, range(5, 1, 5, 9), "the line speed limit of 80 km/h"}}, {}},
      {"overlapping slowdowns: the earlier one", clean_line_with({}),
       clean_train_with({"rallentamento, 3000, 30, 200, 1, 0, 0", "rallentamento, 3150, 30, 400, 1, 0, 0"}),
       "overlapping-slowdowns", train, range(10, 1, 10, 14), "",
       {{train, range(9, 1, 9, 14), "the slowdown it overlaps"}}, {}},
      {"a station timed before the one before it", clean_line_with({}), train_with_b_timed("9,59,0"),
       "timetable-backwards", train, range(8, 1, 8, 9), "", {{train, range(7, 1, 7, 9), "station 1 \"A\" at 10:00:00"}},
       {}},
      {"a run shorter than the train needs: the station it starts from", clean_line_with({}),
       train_with_b_timed("10,3,0"), "run-too-short", train, range(8, 1, 8, 9), "",
       {{train, range(7, 1, 7, 9), "station 1 \"A\" at 10:00:00"}}, {}},
      {"error 22: the station before", clean_line_with({}), clean_train_with({"stazione, 4700, 7, 100, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, C"}),
       "22", train, range(9, 1, 9, 9), "leave at least 350 m between them",
       {{train, range(8, 1, 8, 9), "station 2 \"B\""}}, {}},
      {"error 8: the station's position", clean_line_with({}), clean_train_with({"stazione, 4725, 25, 200, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, C"}),
       "8", train, range(9, 1, 9, 9), "write 4700 or 4750", {},
       {{{train, range(9, 11, 9, 15), "4700"}}, {{train, range(9, 11, 9, 15), "4750"}}}},
      {"error 9: the station's length", clean_line_with({}), clean_train_with({"stazione, 4800, 25, 250, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, C"}),
       "9", train, range(9, 1, 9, 9), "write 200 or 300", {},
       {{{train, range(9, 21, 9, 24), "200"}}, {{train, range(9, 21, 9, 24), "300"}}}},
      {"error 4: the repetition's second value",
       lines({"[generale]", "lunghezza percorso, 5000", "ripetizione segnali 4 codici, 0, 30", "[fine]"}), clean_train_with({}), "4",
       line, range(3, 1, 3, 29), "write 0 or 50", {},
       {{{line, range(3, 34, 3, 36), "0"}}, {{line, range(3, 34, 3, 36), "50"}}}},
      {"error 5: either code system",
       lines({"[generale]", "lunghezza percorso, 5000", "ripetizione segnali codici, 0, 50", "[fine]"}), clean_train_with({}), "5",
       line, range(3, 1, 3, 27), "", {},
       {{{line, range(3, 1, 3, 27), "ripetizione segnali 4 codici"}},
        {{line, range(3, 1, 3, 27), "ripetizione segnali 9 codici"}}}},
      {"error 102: a header line to begin with", lines({"lunghezza percorso, 5000", "[fine]"}), clean_train_with({}), "102", line,
       range(1, 1, 1, 19), "", {}, {{{line, range(1, 1, 1, 1), "[generale]\r\n"}}}},
      {"no [generale] in the train source", clean_line_with({}), lines({"velocita, 0, 80", "[fine]"}), "no-general-header", train,
       std::nullopt, "begin it with one", {}, {{{train, range(1, 1, 1, 1), "[generale]\r\n"}}}},
      {"no [fine]: a line after the last", lines({"[generale]", "lunghezza percorso, 5000"}), clean_train_with({}),
       "missing-end-header", line, range(2, 1, 2, 19), "", {}, {{{line, range(3, 1, 3, 1), "[fine]\r\n"}}}},
      {"no [fine] nor a last line end", "[generale]\nlunghezza percorso, 5000", clean_train_with({}), "missing-end-header", line,
       range(2, 1, 2, 19), "", {}, {{{line, range(2, 25, 2, 25), "\n[fine]\n"}}}},
      {"a byte-order mark", "\xEF\xBB\xBF" + clean_line_with({}), clean_train_with({}), "byte-order-mark", line, range(1, 1, 1, 14),
       "save the file as Windows-1252, without it", {}, {{{line, range(1, 1, 1, 4), ""}}}},
      {"a name in UTF-8: each character written as the one it stands for", clean_line_with({}),
       clean_train_with({"stazione, 4800, 25, 200, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, CITT\xC3\x80 \xC3\x89"}), "utf8-text", train,
       range(9, 59, 9, 64), "save the file as Windows-1252", {},
       {{{train, range(9, 59, 9, 61), "\xC3\x80"}, {train, range(9, 62, 9, 64), "\xC3\x89"}}}},
      {"the train source not read: the line source's error", clean_line_with({"cartello_indicatore, 350, (A)",
                                                                        "cartello_indicatore, 375, (B)"}),
       clean_train_with({}), "train-source-not-read", train, std::nullopt, "",
       {{line, range(6, 1, 6, 20), "the line source's error 6"}}, {}},
  };
  // For each case, only the first diagnostic reported with its code is looked at; later ones with
  // the same code are ignored.
  for (const Carried& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Diagnostic> diagnostics = told(c.line, c.train);
    const auto found = std::find_if(diagnostics.begin(), diagnostics.end(),
                                    [&](const Diagnostic& d) { return code_name(d) == c.code; });
    // ASSERT_NE returns from the whole test, not just this case, since the lines after it
    // dereference found.
    ASSERT_NE(found, diagnostics.end());
    const Diagnostic& d = *found;
    // source names the file the diagnostic's range lies in; related places and edits carry their
    // own source and may point into the other file.
    EXPECT_EQ(d.source, c.source);
    EXPECT_EQ(d.range, c.range);
    EXPECT_EQ(d.hint, c.hint);
    if (!c.hint.empty()) {
      EXPECT_TRUE(d.message.ends_with("; " + c.hint)) << d.message;
    }
    EXPECT_EQ(d.related, c.related);
    // Only the edits are compared here; titles are checked in FixItTitlesSayWhatTheyWrite.
    std::vector<std::vector<TextEdit>> fixes;
    for (const FixIt& fix : d.fixes) fixes.push_back(fix.edits);
    EXPECT_EQ(fixes, c.fixes);
    // Each alternative fixes what was told where it was told.
    for (const FixIt& fix : d.fixes) {
      SCOPED_TRACE(fix.title);
      // applied_fix returns both sources with this alternative's edits applied, and they are
      // compiled again.
      const auto [line, train] = applied_fix(c.line, c.train, fix);
      for (const Diagnostic& after : told(line, train)) {
        // The same code may still be reported elsewhere, for another row; only the diagnostic at
        // the same source and range must be gone.
        EXPECT_FALSE(code_name(after) == c.code && after.source == d.source && after.range == d.range)
            << after.message;
      }
    }
  }
}

TEST(DiagnosticModel, FixItTitlesSayWhatTheyWrite) {
  const std::vector<Diagnostic> diagnostics = told(clean_line_with({"pendeza, 1000, 2", "pendenza, 1020, 1"}), clean_train_with({}));
  std::vector<std::string> titles;
  for (const Diagnostic& d : diagnostics) {
    for (const FixIt& fix : d.fixes) titles.push_back(fix.title);
  }
  // Titles are gathered in diagnostic order and, within each diagnostic, in alternative order: the
  // keyword's single alternative first, then the two positions offered for 1020.
  EXPECT_EQ(titles, (std::vector<std::string>{"replace \"pendeza\" with \"pendenza\"", "replace \"1020\" with \"1000\"",
                                              "replace \"1020\" with \"1050\""}));
}

// A field found as the field reader reads it: values end at a comma, a blank
// or a line end, and a record's values may run on into the next line.
TEST(DiagnosticModel, ValuesAreFoundAsTheFieldReaderReadsThem) {
  const ShownSource source("", "segnale,  950,\t1 4,\r\n  1, , 0\r\nnext");
  const SourcePlace keyword{1, 1};
  const std::optional<SourceRange> expected[] = {range(1, 11, 1, 14), range(1, 16, 1, 17), range(1, 18, 1, 19),
                                                 range(2, 3, 2, 4),   range(2, 6, 2, 6),   range(2, 8, 2, 9),
                                                 range(3, 1, 3, 5),   std::nullopt};
  // value_range counts the values after the keyword from 1.
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(source.value_range(keyword, n), expected[n - 1]) << "value " << n;
  // The keyword's field, segnale, spans columns 1 to 7.
  EXPECT_EQ(source.field_range({1, 1}), range(1, 1, 1, 8));
  // offset_of and place_of turn a place inside the text into a byte offset and back again.
  EXPECT_EQ(source.place_of(source.offset_of({2, 3})), (SourcePlace{2, 3}));
  // The end place is one past the last character of next, which has no line end after it.
  EXPECT_EQ(source.end_place(), (SourcePlace{3, 5}));
}

}  // namespace
}  // namespace scenario
