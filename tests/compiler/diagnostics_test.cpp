// What an author is told about each kind of mistake, as the exact text the
// author tool prints, and that telling it changes nothing compiled.

#include "compiler/diagnostics.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile.h"
#include "compiler/compiled_output.h"
#include "source/built_in/line_data.h"
#include "source/built_in/train_data.h"
#include "source/text_writer.h"
#include "support/clean_sources.h"
#include "support/source_rows.h"

namespace scenario {
namespace {

using testing::clean_line_with;
using testing::clean_train_with;
using testing::lines;


// Pairs what the author tool would print with the compilation that produced it, so a test can
// check the text and also compare the compilation against one made without collecting diagnostics.
struct Told {
  // Empty when the compile reports nothing; otherwise the rendered blocks are joined with no
  // separator, in the order the diagnostics vector holds them.
  std::string text;  // every diagnostic as printed
  // The result of the same compile_sources call that filled the diagnostics, not of a second run.
  Compilation compilation;
};

// Compiles the two source texts while collecting diagnostics, then renders each one against the
// text of the file it names, so the output quotes the offending source line. The default of
// with_plan matches expect_told's default, so most tests never pass it.
Told tell(const std::string& line, const std::string& train, bool with_plan = true) {
  std::vector<Diagnostic> diagnostics;
  Told told;
  // The line source comes first and the train source second; each is paired with an empty second
  // member. Passing the address of the vector is the only difference from the silent compile in
  // expect_told, which omits it.
  told.compilation = compile_sources({{line, {}}, {train, {}}}, ascii_identity("T", "1"), with_plan, &diagnostics);
  for (const Diagnostic& d : diagnostics) {
    // A diagnostic tied to the line or train source is shown with that source's full text, so
    // render_diagnostic can quote the line and place the caret. Anything else is shown as
    // "scenario_tool" with an empty text, so there is no line to quote. The expected texts show
    // such diagnostics as "train.txt: warning:" with no line number.
    const ShownSource shown = d.source == SourceFile::line    ? ShownSource{"line.txt", line}
                              : d.source == SourceFile::train ? ShownSource{"train.txt", train}
                                                              : ShownSource{"scenario_tool", ""};
    // Each rendered block already ends in a newline, as the expected raw strings show. Plain
    // appending therefore keeps one diagnostic per block, and the joined text follows the
    // diagnostics vector's order. ToldInTheOrderOfTheSourcesAndTheirLines depends on that order.
    told.text += render_diagnostic(d, shown);
  }
  // Returned by value; the tests only read the text and the compilation.
  return told;
}

// The compiled files, or what stopped them.
std::string compiled_bytes(const Compilation& compilation) {
  // A compilation that did not reach CompileStatus::compiled gives a fixed marker rather than
  // reading its model. Two failed compiles then compare equal, and a failed compile never equals a
  // successful one.
  if (compilation.status != CompileStatus::compiled) return "no files";
  // The cell file, the table file and the plan bytes all come from this one model.
  const RouteModel& model = compilation.model;
  // The three outputs are joined into one string so a single comparison covers them all. A model
  // without a plan adds nothing, so runs without the route plan still compare.
  return encode_cell_file(model) + encode_table_file(model) + (model.plan ? std::string(model.plan->file_bytes()) : "");
}

// One diagnostic scenario. The label is used only for the failure trace, the two fields hold the
// complete source texts, and expected is the exact printed output. An empty expected string
// asserts that the sources draw no diagnostic at all.
struct Case {
  const char* what;
  std::string line;
  std::string train;
  std::string expected;
};

// Each case compiles exactly as it does without anyone told, and tells exactly what is expected.
void expect_told(const Case& c, bool with_plan = true) {
  // Attaches the case label to any failure inside this call. Every case in an array runs through
  // the same lines, and without the label a failure would not say which case it came from.
  SCOPED_TRACE(c.what);
  // The compile under test: the diagnostics are collected and rendered.
  const Told told = tell(c.line, c.train, with_plan);
  // An exact string match, so a change to any wording, line number, caret width or note line fails
  // the case.
  EXPECT_EQ(told.text, c.expected);
  // The same inputs and plan flag, but with no diagnostics vector. This is the reference the next
  // four checks compare against, to show that collecting diagnostics changes nothing about the
  // compile.
  const Compilation silent = compile_sources({{c.line, {}}, {c.train, {}}}, ascii_identity("T", "1"), with_plan);
  // The error is compared by number and then by position. Both must match, so a diagnostic pass
  // that moved where the compile stopped would also be caught.
  EXPECT_EQ(told.compilation.error.number(), silent.error.number());
  EXPECT_EQ(told.compilation.error.position, silent.error.position);
  // fatal is compared apart from the error, because two compiles with the same error number could
  // still differ in whether the compile stopped.
  EXPECT_EQ(told.compilation.fatal, silent.fatal);
  // The whole byte output, or the "no files" marker, must match. EXPECT_TRUE on the == expression
  // reports only that the strings differ. EXPECT_EQ would print both operands, which here are
  // binary file contents.
  EXPECT_TRUE(compiled_bytes(told.compilation) == compiled_bytes(silent));
}

// The shipped sources and the clean fixtures must draw no diagnostic. Any new warning that fired
// on valid input would fail here first.
TEST(Diagnostics, TheBuiltInSourcesAndTheCleanFixturesGiveNone) {
  // The built-in pair is checked both with and without the route plan, since the plan flag changes
  // which checks run; curves, for example, are only told when the plan is built.
  for (const bool with_plan : {true, false}) {
    // The built-in sources are turned into text by the same writer used elsewhere, so the
    // diagnostics see exactly the text a file would hold.
    EXPECT_EQ(tell(render_text_file(line_source_lines()), render_text_file(train_source_lines()), with_plan).text, "");
  }
  // The clean fixtures with no extra rows; these are the base every case below adds its rows to.
  EXPECT_EQ(tell(clean_line_with({}), clean_train_with({})).text, "");
}

// Each case triggers one compile error and checks where it is told and what follows it. When the
// line source stops the reading, the expected text ends with the train source warning naming that
// error; when the error is in the train source, no such warning follows.
TEST(Diagnostics, EachBuildErrorIsToldAtTheRecordThatCausedIt) {
  // Boards in cells 3 onward, each in a cell of its own.
  const auto boards = [](int count) {
    // Built as one string so the caller can pass it as a single extra row; the row separator is
    // the CRLF the fixtures use.
    std::string rows;
    for (int i = 2; i < 2 + count; ++i) rows += "cartello_indicatore, " + std::to_string(50 * i) + ", (X)\r\n";
    return rows;
  };
  // Built once and used by the error 10 case. There, 76 boards leave table room for only 2
  // stations, so a third station is one too many.
  const std::string many_boards = boards(76);
  // Each entry is a label that starts with the error number, the two sources, and the exact text
  // expected. Several errors have more than one entry, one for each way the code tells them, such
  // as error 15 in either source and error 25 for each kind of read failure.
  const Case cases[] = {
      {"1: route too long", lines({"[generale]", "lunghezza percorso, 1200000", "[fine]"}), clean_train_with({}),
       R"(line.txt:2:1: error 1: route length above 1000000 m: this route length is 1200000 m; nothing after it is read
    2 | lunghezza percorso, 1200000
      | ^~~~~~~~~~~~~~~~~~
train.txt: warning: the train source is not read: the line source stopped the reading with error 1
)"},
      {"2: at the kilometre reference, though found at the end of the train source",
       lines({"[generale]", "lunghezza percorso, 5000", "progressiva chilometrica uno, 25, 137350, 0", "[fine]"}),
       clean_train_with({}),
       R"(line.txt:3:1: error 2: a kilometre reference position or value not a multiple of 50: "progressiva chilometrica uno" has route position 25 m and kilometre value 137350 m; both must be multiples of 50
    3 | progressiva chilometrica uno, 25, 137350, 0
      | ^~~~~~~~~~~~~~~~~~~~~~~~~~~~
)"},
      {"4: signal repetition", lines({"[generale]", "lunghezza percorso, 5000", "ripetizione segnali 4 codici, 0, 30"}),
       clean_train_with({}),
       R"(line.txt:3:1: warning: the source does not end with a "[fine]" line: end it with one, so that no record is the last field of the file, which is never read as a record
    3 | ripetizione segnali 4 codici, 0, 30
      | ^~~~~~~~~~~~~~~~~~~~~~~~~~~~
line.txt:3:1: error 4: a signal repetition value not a multiple of 50: the second value is 30; write 0 or 50
    3 | ripetizione segnali 4 codici, 0, 30
      | ^~~~~~~~~~~~~~~~~~~~~~~~~~~~
train.txt: warning: the train source is not read: the line source stopped the reading with error 4
)"},
      {"5: no code system",
       lines({"[generale]", "lunghezza percorso, 5000", "ripetizione segnali codici, 0, 50", "[fine]"}), clean_train_with({}),
       R"(line.txt:3:1: error 5: signal repetition keyword names no code system: "ripetizione segnali codici" holds neither 4 (the four-code system) nor 9 (the nine-code system), as in "ripetizione segnali 4 codici"
    3 | ripetizione segnali codici, 0, 50
      | ^~~~~~~~~~~~~~~~~~~~~~~~~~
train.txt: warning: the train source is not read: the line source stopped the reading with error 5
)"},
      {"6: the board already in the cell is named",
       clean_line_with({"cartello_indicatore, 350, (A)", "cartello_indicatore, 375, (B)"}), clean_train_with({}),
       R"(line.txt:6:1: error 6: sign board cell not free: cell 8 already holds a sign board (line 5); write 300 or 400, the nearest positions where all its cells are free
    6 | cartello_indicatore, 375, (B)
      | ^~~~~~~~~~~~~~~~~~~
      = at 375 m, cell 8
train.txt: warning: the train source is not read: the line source stopped the reading with error 6
)"},
      {"7", clean_line_with({}), clean_train_with({"segnale, 2000, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0", "abbattimento, 2050, 1"}),
       R"(train.txt:10:1: error 7: code point record on a cell that is not free: cell 41 already holds a signal (line 9); write 2000 or 2100, the nearest positions where all its cells are free
   10 | abbattimento, 2050, 1
      | ^~~~~~~~~~~~
      = at 2050 m, cell 41
)"},
      {"8", clean_line_with({}), clean_train_with({"stazione, 4725, 25, 200, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, C"}),
       R"(train.txt:9:1: error 8: station position not a multiple of 50: 4725 m; write 4700 or 4750
    9 | stazione, 4725, 25, 200, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, C
      | ^~~~~~~~
      = at 4725 m
)"},
      {"9", clean_line_with({}), clean_train_with({"stazione, 4800, 25, 250, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, C"}),
       R"(train.txt:9:1: error 9: station length not a multiple of 100: the length is 250 m; write 200 or 300
    9 | stazione, 4800, 25, 250, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, C
      | ^~~~~~~~
      = at 4800 m
)"},
      {"10: with the sign boards that leave no room", clean_line_with({many_boards}),
       clean_train_with({"stazione, 4800, 25, 200, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, C"}),
       R"(train.txt:7:1: warning: this station's stop point goes into cell 5 over a sign board (line 7 of the line source), which is lost
    7 | stazione, 0, 7, 300, 0,0,0, 0,0,0,0,0,0,0, 10,0,0, A
      | ^~~~~~~~
      = at 0 m
train.txt:9:1: error 10: more stations than the table holds below the sign board texts: station 3 is one too many: with 76 sign boards in the line source the table holds 2 stations
    9 | stazione, 4800, 25, 200, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, C
      | ^~~~~~~~
      = at 4800 m
)"},
      {"11: at the signal that needs the code point", clean_line_with({}),
       clean_train_with({"segnale, 2000, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0", "segnale, 1950, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0",
                   "segnale, 1900, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0", "rallentamento, 3300, 30, 200, 1, 0, 0"}),
       R"(train.txt:9:1: error 11: no free cell for a derived code point: the signal in cell 41 stands within 1000 m before a slowdown warning board and needs a code point in cell 40 or 39, but both are taken
    9 | segnale, 2000, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0
      | ^~~~~~~
      = at 2050 m, cell 41
train.txt:11:1: warning: this signal's approach codes replace 3 of the 4 of the signal at 2000 m (line 9), in cells 37, 35 and 33
   11 | segnale, 1900, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0
      | ^~~~~~~
      = at 1900 m, cell 39
)"},
      {"15 in the line: told at the gradient, not at the signal that ends the train source's reading",
       clean_line_with({"pendenza, 20000, 1"}),
       clean_train_with({"segnale, 2950, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0", "segnale, 3950, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0"}),
       R"(line.txt:5:1: error 15: a record position beyond the cell array: the pendenza at 20000 m lies past 11900 m, the last position a record can take on this 5000 m route; the records after it are not read, and the train source only up to its first signal or slowdown
    5 | pendenza, 20000, 1
      | ^~~~~~~~
      = at 20000 m
train.txt:9:1: warning: the train source is read no further than this segnale: the line source's error 15 ends the reading at the first signal or slowdown
    9 | segnale, 2950, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0
      | ^~~~~~~
      = at 2950 m, cell 60
)"},
      {"15 in the train", clean_line_with({}), clean_train_with({"velocita, 20000, 80"}),
       R"(train.txt:9:1: error 15: a record position beyond the cell array: the velocita at 20000 m lies past 11900 m, the last position it can take on this 5000 m route; the records after it are not read
    9 | velocita, 20000, 80
      | ^~~~~~~~
      = at 20000 m
)"},
      {"16: a board of the line source in the signal's cell", clean_line_with({"cartello_indicatore, 2950, (A)"}),
       clean_train_with({"segnale, 2950, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0"}),
       R"(train.txt:9:1: error 16: signal cell not free: cell 60 already holds a sign board (line 5 of the line source); write 2900 or 3000, the nearest positions where all its cells are free
    9 | segnale, 2950, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0
      | ^~~~~~~
      = at 2950 m, cell 60
)"},
      {"17", clean_line_with({}),
       clean_train_with({"segnale, 1750, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0", "rallentamento, 2950, 30, 200, 1, 0, 0"}),
       R"(train.txt:10:1: error 17: slowdown warning cell not free: the warning board 1200 m before the slowdown falls in cell 36, which already holds a signal (line 9); write 2900 or 3000, the nearest positions where all its cells are free
   10 | rallentamento, 2950, 30, 200, 1, 0, 0
      | ^~~~~~~~~~~~~
      = at 1750 m, cell 36
)"},
      {"19", clean_line_with({}),
       clean_train_with({"segnale, 3150, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0", "rallentamento, 2950, 30, 200, 1, 0, 0"}),
       R"(train.txt:10:1: error 19: slowdown end cell not free: the end board at 3150 m falls in cell 64, which already holds a signal (line 9); write 2900 or 3000, the nearest positions where all its cells are free
   10 | rallentamento, 2950, 30, 200, 1, 0, 0
      | ^~~~~~~~~~~~~
      = at 3150 m, cell 64
)"},
      {"20", clean_line_with({}),
       clean_train_with({"segnale, 1700, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0", "rallentamento, 2950, 30, 200, 1, 1, 0"}),
       R"(train.txt:10:1: error 20: a slowdown orientation board cell not free: the four orientation boards need cells 35 to 32, and cell 35 already holds a signal (line 9); write 2850 or 3150, the nearest positions where all its cells are free
   10 | rallentamento, 2950, 30, 200, 1, 1, 0
      | ^~~~~~~~~~~~~
      = at 1750 m, cell 35
)"},
      {"21", clean_line_with({"cartello_indicatore, 900, (A)", "indicatori_vmax, 900, 60, 80, 80, 0, , , , 0"}), clean_train_with({}),
       R"(line.txt:6:1: error 21: speed-limit indicator board cell not free: cell 19 already holds a sign board (line 5); write 850 or 950, the nearest positions where all its cells are free
    6 | indicatori_vmax, 900, 60, 80, 80, 0, , , , 0
      | ^~~~~~~~~~~~~~~
      = at 900 m, cell 19
train.txt: warning: the train source is not read: the line source stopped the reading with error 21
)"},
      {"22: a station before the previous one", clean_line_with({}),
       clean_train_with({"stazione, 2000, 7, 300, 0,0,0, 0,0,0,0,0,0,60, 10,5,0, C"}),
       R"(train.txt:9:1: error 22: station too close to the previous one: station 3 "C" at 2000 m stands before station 2 "B" at 4000 m (line 8): stations must stand in route order
    9 | stazione, 2000, 7, 300, 0,0,0, 0,0,0,0,0,0,60, 10,5,0, C
      | ^~~~~~~~
      = at 2000 m
)"},
      {"22: too little track between them", clean_line_with({}),
       clean_train_with({"stazione, 4700, 7, 100, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, C"}),
       R"(train.txt:9:1: error 22: station too close to the previous one: station 3 "C" starts at 4600 m, only 300 m after station 2 "B" ends at 4300 m (line 8); leave at least 350 m between them
    9 | stazione, 4700, 7, 100, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, C
      | ^~~~~~~~
      = at 4700 m
)"},
      {"24", clean_line_with({}),
       lines({"[generale]", "aderenza, 0, 100", "velocita, 0, 80",
              "stazione, 0, 11, 200, 0,0,0, 0,0,0,0,0,0,0, 10,0,0, A", "[fine]"}),
       R"(train.txt:4:1: error 24: station stop point at cell 1 or before: station 1 "A" ends at 100 m, so its stop point would fall in cell 1 or before; it must end beyond 100 m
    4 | stazione, 0, 11, 200, 0,0,0, 0,0,0,0,0,0,0, 10,0,0, A
      | ^~~~~~~~
      = at 0 m
)"},
      {"25: not a whole number", clean_line_with({"pendenza, 1000, quindici"}), clean_train_with({}),
       R"(line.txt:5:17: error 25: run-time failure while reading a source file: expected a whole number, found "quindici"
    5 | pendenza, 1000, quindici
      |                 ^~~~~~~~
train.txt: warning: the train source is not read: the line source stopped the reading with error 25
)"},
      {"25: beyond the width", clean_line_with({}), clean_train_with({"orologio, 70000, 0, 0"}),
       R"(train.txt:9:11: error 25: run-time failure while reading a source file: 70000 does not fit a 16-bit field (-32768 to 32767)
    9 | orologio, 70000, 0, 0
      |           ^~~~~
)"},
      {"25: a record short of a value is the one told, not the line its reading ran into",
       clean_line_with({"pendenza, 450", "pendenza, 900, 2"}), clean_train_with({}),
       R"(line.txt:5:1: error 25: run-time failure while reading a source file: expected a whole number, found "pendenza" on line 6: this record has fewer values than it takes, so its reading ran on into the lines after it
    5 | pendenza, 450
      | ^~~~~~~~
train.txt: warning: the train source is not read: the line source stopped the reading with error 25
)"},
      {"25: a speed that is the fault of its own row, found at the next one", clean_line_with({}),
       clean_train_with({"velocita, 3000, 1500", "velocita, 3500, 80"}),
       R"(train.txt:9:1: error 25: run-time failure while reading a source file: speed 1500 km/h does not fit a cell, which keeps 0 to 1277 km/h in steps of 5 km/h
    9 | velocita, 3000, 1500
      | ^~~~~~~~
)"},
      {"25: more than 80 sign boards", clean_line_with({boards(81)}), clean_train_with({}),
       R"(line.txt:85:1: error 25: run-time failure while reading a source file: more than 80 sign boards: the table holds 80 board texts
   85 | cartello_indicatore, 4100, (X)
      | ^~~~~~~~~~~~~~~~~~~
train.txt: warning: the train source is not read: the line source stopped the reading with error 25
)"},
      {"25: no route length", lines({"[generale]", "[pendenze]", "pendenza, 0, 2", "[fine]"}), clean_train_with({}),
       R"(line.txt:3:1: error 25: run-time failure while reading a source file: the line has no route length yet: write "lunghezza percorso, L" in the [generale] section
    3 | pendenza, 0, 2
      | ^~~~~~~~
train.txt: warning: the train source is not read: the line source stopped the reading with error 25
)"},
      {"25: kilometre references that cannot be ordered are told at the last of them, not at the next header",
       lines({"[generale]", "lunghezza percorso, 5000", "uno progressiva, 2000000000, 0, 0",
              "due progressiva, 2000000000, 0, 0", "[pendenze]", "[fine]"}),
       clean_train_with({}),
       R"(line.txt:3:1: warning: this kilometre reference shares the greatest route position, 2000000000 m, with the one on line 4: all three references are then cleared
    3 | uno progressiva, 2000000000, 0, 0
      | ^~~~~~~~~~~~~~~
line.txt:4:1: error 25: run-time failure while reading a source file: the kilometre reference positions add up to more than 32 bits
    4 | due progressiva, 2000000000, 0, 0
      | ^~~~~~~~~~~~~~~
train.txt: warning: the train source is not read: the line source stopped the reading with error 25
)"},
      {"102", lines({"lunghezza percorso, 5000", "[fine]"}), clean_train_with({}),
       R"(line.txt:1:1: error 102: no "[generale]" in the line source file: the line source must begin with a "[generale]" line; nothing in it is read
    1 | lunghezza percorso, 5000
      | ^~~~~~~~~~~~~~~~~~
train.txt: warning: the train source is not read: the line source stopped the reading with error 102
)"},
      {"103", clean_line_with({"curvas, 100, 50"}), clean_train_with({}),
       R"(line.txt:5:1: error 103: curve keyword without a class digit, or the route plan too long: "curvas" holds no class digit 1 to 6, as in "curvas5"; the line source is read no further
    5 | curvas, 100, 50
      | ^~~~~~
train.txt: warning: the train source is not read: the line source stopped the reading with error 103
)"},
      {"1250: at the record that reached into cell 1", clean_line_with({}), clean_train_with({"abbattimento, 50, 40"}),
       R"(train.txt:9:1: error 1250: the sources set a slot the compiler stamps: this record puts a code point into cell 1, whose values the compiler keeps for its own stamps; move it beyond the first 75 m
    9 | abbattimento, 50, 40
      | ^~~~~~~~~~~~
)"},
  };
  // Every case runs with the route plan on, the default of expect_told.
  for (const Case& c : cases) expect_told(c);
}

// Each case here draws only warnings, so the compile still succeeds. Through expect_told, each
// case also shows that the compiled bytes match a compile made without diagnostics, so none of
// these warnings alters the output.
TEST(Diagnostics, WarningsForWhatTheFormatAsksButTheCompileDoesNotCheck) {
  // These cases include sources that must say nothing. Those entries use an empty expected string,
  // such as a title before "[generale]" or comment lines made of dashes.
  const Case cases[] = {
      {"a keyword nobody knows, and the values after it", clean_line_with({"pendeza, 1000, 2"}), clean_train_with({}),
       R"(line.txt:5:1: warning: unknown keyword "pendeza": the line is passed over; did you mean "pendenza"?
    5 | pendeza, 1000, 2
      | ^~~~~~~
)"},
      {"a keyword nobody knows in the train source", clean_line_with({}), clean_train_with({"stazone, 4800, 25, 200", "massa, 105"}),
       R"(train.txt:9:1: warning: unknown keyword "stazone": the line is passed over; did you mean "stazione"?
    9 | stazone, 4800, 25, 200
      | ^~~~~~~
train.txt:10:1: warning: unknown keyword "massa": the line is passed over; did you mean "percentuale massa frenata"?
   10 | massa, 105
      | ^~~~~
)"},
      {"a section header nobody knows, and one that names a record", clean_line_with({"[pendenz]"}),
       clean_train_with({"[stazion]", "[segnale]", "2000, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0"}),
       R"(line.txt:5:1: warning: section header "[pendenz]" names no section of the line source; did you mean "[pendenze]"?
    5 | [pendenz]
      | ^~~~~~~~~
train.txt:9:1: warning: section header "[stazion]" names no section of the train source; did you mean "[stazioni]"?
    9 | [stazion]
      | ^~~~~~~~~
train.txt:10:1: warning: section header "[segnale]" holds a record's keyword and is read as that record, with the values after it
   10 | [segnale]
      | ^~~~~~~~~
train.txt:10:1: warning: the [segnale] record has fewer values than it takes: its reading ran on into line 11 and took fields from there
   10 | [segnale]
      | ^~~~~~~~~
)"},
      {"a value too many, and a line that begins with one", clean_line_with({"pendenza, 1000, 2, 5", "1500, 3"}), clean_train_with({}),
       R"(line.txt:5:20: warning: "5" is a field too many for the pendenza record on this line: it is read where a keyword belongs, and passed over
    5 | pendenza, 1000, 2, 5
      |                    ^
line.txt:6:1: warning: the line begins with the value "1500" where a keyword belongs: it is passed over
    6 | 1500, 3
      | ^~~~
)"},
      {"records where they have no effect",
       lines({"[generale]", "lunghezza percorso, 5000", "pendenza, 0, 2", "[pendenze]", "sfondo uno, 3",
              "velocita, 0, 80", "[fine]"}),
       clean_train_with({"pendenza, 0, 2"}),
       R"(line.txt:3:1: warning: a pendenza record in the [generale] section is not read: the records of the line belong after the first section header
    3 | pendenza, 0, 2
      | ^~~~~~~~
line.txt:5:1: warning: a sfondo uno record after the first section header is not read: general records belong in the [generale] section
    5 | sfondo uno, 3
      | ^~~~~~~~~~
line.txt:6:1: warning: "velocita" is a record of the train source and has no effect in the line source
    6 | velocita, 0, 80
      | ^~~~~~~~
train.txt:9:1: warning: "pendenza" is a record of the line source and has no effect in the train source
    9 | pendenza, 0, 2
      | ^~~~~~~~
)"},
      {"general keywords in capitals", lines({"[generale]", "lunghezza percorso, 5000", "Sfondo uno, 2", "[fine]"}),
       clean_train_with({}),
       R"(line.txt:3:1: warning: "Sfondo uno" is not read: apart from "lunghezza percorso", the general keywords are recognised in lower case only; write "sfondo uno"
    3 | Sfondo uno, 2
      | ^~~~~~~~~~
)"},
      {"a title before [generale] says nothing", lines({"Linea di prova", "[generale]", "lunghezza percorso, 5000", "[fine]"}),
       "Treno 1, Valdorena - Morlavesa\r\n" + clean_train_with({}), ""},
      {"a record or a section header before [generale] is told, at the first of them",
       lines({"Linea di prova", "[curve]", "curvad4, 600, 300", "[generale]", "lunghezza percorso, 5000", "[fine]"}),
       "Treno 1\r\nVelocita, 0, 80\r\n" + clean_train_with({}),
       R"(line.txt:2:1: warning: the text before "[generale]" is not read
    2 | [curve]
      | ^~~~~~~
train.txt:2:1: warning: the text before "[generale]" is not read
    2 | Velocita, 0, 80
      | ^~~~~~~~
)"},
      {"gradients out of order or in one place",
       clean_line_with({"pendenza, 2000, 2", "pendenza, 1000, 3", "pendenza, 1000, 4"}), clean_train_with({}),
       R"(line.txt:6:1: warning: the pendenza at 1000 m follows one at 2000 m (line 5): gradients must stand in ascending order of position
    6 | pendenza, 1000, 3
      | ^~~~~~~~
      = at 1000 m, cell 20
line.txt:7:1: warning: the pendenza at 1000 m stands at the same position as the one on line 6: gradients must stand in ascending order of position
    7 | pendenza, 1000, 4
      | ^~~~~~~~
      = at 1000 m, cell 20
)"},
      {"curves overlapping and out of order",
       clean_line_with({"curvas5, 1000, 500", "curvad4, 1200, 100", "curvad4, 500, 100"}), clean_train_with({}),
       R"(line.txt:6:1: warning: the curvad4 at 1200 m overlaps the curve on line 5, which runs to 1500 m: curves must not overlap
    6 | curvad4, 1200, 100
      | ^~~~~~~
      = at 1200 m
line.txt:7:1: warning: the curvad4 at 500 m follows one at 1200 m (line 6): curves must stand in ascending order of position
    7 | curvad4, 500, 100
      | ^~~~~~~
      = at 500 m
)"},
      {"mountain sections out of order", clean_line_with({"montagna, 2000, 2500, 12", "montagna, 1000, 1500, 12"}), clean_train_with({}),
       R"(line.txt:6:1: warning: the montagna at 1000 m follows one at 2000 m (line 5): mountain sections must stand in ascending order of position
    6 | montagna, 1000, 1500, 12
      | ^~~~~~~~
      = at 1000 m, cell 20
)"},
      {"speed and adhesion rows out of order, or not from 0", clean_line_with({}),
       lines({"[generale]", "aderenza, 500, 100", "velocita, 0, 80", "velocita, 3000, 60", "velocita, 2000, 70",
              "stazione, 0, 7, 300, 0,0,0, 0,0,0,0,0,0,0, 10,0,0, A", "[fine]"}),
       R"(train.txt:2:1: warning: the first of the adhesion rows stands at 500 m, not at 0: the cells before it get 0
    2 | aderenza, 500, 100
      | ^~~~~~~~
      = at 500 m, cell 10
train.txt:5:1: warning: the velocita at 2000 m follows one at 3000 m (line 4): the speed rows must stand in strictly ascending order of position
    5 | velocita, 2000, 70
      | ^~~~~~~~
      = at 2000 m, cell 40
)"},
      {"records past the end of the line", clean_line_with({"pendenza, 5500, 1", "montagna, 4000, 5200, 12"}),
       clean_train_with({"segnale, 5100, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0", "rallentamento, 4700, 30, 500, 1, 0, 0",
                   "stazione, 5500, 25, 200, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, C"}),
       R"(line.txt:5:1: warning: the pendenza at 5500 m lies past the end of the line at 5000 m
    5 | pendenza, 5500, 1
      | ^~~~~~~~
      = at 5500 m, cell 110
line.txt:6:1: warning: the montagna at 4000 m runs to 5200 m, past the end of the line at 5000 m
    6 | montagna, 4000, 5200, 12
      | ^~~~~~~~
      = at 4000 m, cell 80
train.txt:9:1: warning: the segnale at 5100 m lies past the end of the line at 5000 m
    9 | segnale, 5100, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0
      | ^~~~~~~
      = at 5100 m, cell 103
train.txt:10:1: warning: the rallentamento at 4700 m runs to 5200 m, past the end of the line at 5000 m
   10 | rallentamento, 4700, 30, 500, 1, 0, 0
      | ^~~~~~~~~~~~~
      = at 4700 m, cell 95
train.txt:11:1: warning: the stazione at 5500 m lies past the end of the line at 5000 m
   11 | stazione, 5500, 25, 200, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, C
      | ^~~~~~~~
      = at 5500 m
)"},
      {"positions off the 50 m cells", clean_line_with({"pendenza, 1020, 1", "cartello_indicatore, 1975, (A)"}),
       clean_train_with({"rallentamento, 3025, 30, 230, 1, 0, 0", "abbattimento, 2210, 0"}),
       R"(line.txt:5:1: warning: position 1020 m is not a multiple of 50: the route is kept in cells of 50 m; write 1000 or 1050
    5 | pendenza, 1020, 1
      | ^~~~~~~~
      = at 1020 m, cell 20
line.txt:6:1: warning: position 1975 m is not a multiple of 50: the route is kept in cells of 50 m; write 1950 or 2000
    6 | cartello_indicatore, 1975, (A)
      | ^~~~~~~~~~~~~~~~~~~
      = at 1975 m, cell 40
train.txt:9:1: warning: start 3025 m is not a multiple of 50: the route is kept in cells of 50 m; write 3000 or 3050
    9 | rallentamento, 3025, 30, 230, 1, 0, 0
      | ^~~~~~~~~~~~~
      = at 3025 m, cell 62
train.txt:9:1: warning: length 230 m is not a multiple of 50: the route is kept in cells of 50 m; write 200 or 250
    9 | rallentamento, 3025, 30, 230, 1, 0, 0
      | ^~~~~~~~~~~~~
      = at 3025 m, cell 62
train.txt:10:1: warning: position 2210 m is not a multiple of 50: the route is kept in cells of 50 m; write 2200 or 2250
   10 | abbattimento, 2210, 0
      | ^~~~~~~~~~~~
      = at 2210 m, cell 44
)"},
      {"speeds off the 5 km/h steps", clean_line_with({"indicatori_vmax, 900, 62, 80, 80, 0, , , , 0"}),
       clean_train_with({"velocita, 3000, 82"}),
       R"(line.txt:5:1: warning: speed 62 km/h is not a multiple of 5: the board keeps speeds in steps of 5 km/h; write 60 or 65
    5 | indicatori_vmax, 900, 62, 80, 80, 0, , , , 0
      | ^~~~~~~~~~~~~~~
      = at 900 m, cell 19
train.txt:9:1: warning: speed 82 km/h is not a multiple of 5: the cells keep speeds in steps of 5 km/h; write 80 or 85
    9 | velocita, 3000, 82
      | ^~~~~~~~
      = at 3000 m, cell 60
)"},
      {"values the cells keep in one byte",
       clean_line_with({"pendenza, 1000, 160", "indicatori_vmax, 900, 60, 80, 80, 12, , , , 0"}),
       clean_train_with({"aderenza, 3000, 300"}),
       R"(line.txt:5:1: warning: gradient 160 lies outside -100 to 155: it is stored plus 100 in one byte and reads as -96
    5 | pendenza, 1000, 160
      | ^~~~~~~~
      = at 1000 m, cell 20
line.txt:6:1: warning: stripes 12 is not a digit 0 to 9: the board keeps both sets' stripes in one number, 10 x s + d
    6 | indicatori_vmax, 900, 60, 80, 80, 12, , , , 0
      | ^~~~~~~~~~~~~~~
      = at 900 m, cell 19
train.txt:9:1: warning: adhesion 300 lies outside 0 to 255: the cells keep it in one byte, as 44
    9 | aderenza, 3000, 300
      | ^~~~~~~~
      = at 3000 m, cell 60
)"},
      {"a record short of values takes the next line's fields", clean_line_with({}),
       clean_train_with({"stazione, 4800, 25, 200, 0,0,0, 0,0,0,0,0,0,0, 0,0,0", "numero vetture, 4"}),
       R"(train.txt:9:1: warning: the stazione record has fewer values than it takes: its reading ran on into line 10 and took fields from there
    9 | stazione, 4800, 25, 200, 0,0,0, 0,0,0,0,0,0,0, 0,0,0
      | ^~~~~~~~
)"},
      {"two kilometre references at the one greatest position",
       lines({"[generale]", "lunghezza percorso, 5000", "progressiva chilometrica uno, 1000, 137350, 0",
              "progressiva chilometrica due, 1000, 140000, 0", "[fine]"}),
       clean_train_with({}),
       R"(line.txt:3:1: warning: this kilometre reference shares the greatest route position, 1000 m, with the one on line 4: all three references are then cleared
    3 | progressiva chilometrica uno, 1000, 137350, 0
      | ^~~~~~~~~~~~~~~~~~~~~~~~~~~~
)"},
      {"no [fine] at the end", lines({"[generale]", "lunghezza percorso, 5000"}), clean_train_with({}),
       R"(line.txt:2:1: warning: the source does not end with a "[fine]" line: end it with one, so that no record is the last field of the file, which is never read as a record
    2 | lunghezza percorso, 5000
      | ^~~~~~~~~~~~~~~~~~
)"},
      {"empty sources", "\r\n", "",
       R"(line.txt: warning: the line source is empty: it holds no "[generale]" and no record
line.txt: error 102: no "[generale]" in the line source file: the line source must begin with a "[generale]" line; nothing in it is read
train.txt: warning: the train source is empty: it holds no "[generale]" and no record
train.txt: warning: the train source is not read: the line source stopped the reading with error 102
)"},
      {"no [generale] in the train source", clean_line_with({}), lines({"velocita, 0, 80", "[fine]"}),
       R"(train.txt: warning: the train source has no "[generale]" line: nothing in it is read; begin it with one
)"},
      {"a train without stations or profiles", clean_line_with({}), lines({"[generale]", "numero vetture, 4", "[fine]"}),
       R"(train.txt: warning: the train source has no speed rows ("velocita"): every cell gets the speed limit 0
train.txt: warning: the train source has no adhesion rows ("aderenza"): every cell gets the adhesion 0
train.txt: warning: the train source has no stations: write them as "stazione" records in a [stazioni] section
)"},
      {"UTF-8 text in a Windows-1252 source", "\xEF\xBB\xBF" + clean_line_with({}),
       clean_train_with({"stazione, 4800, 25, 200, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, CITT\xC3\x80 ALTA"}),
       R"(line.txt:1:1: warning: the file begins with a UTF-8 byte-order mark, read as the text "ï»¿"; save the file as Windows-1252, without it
    1 | ï»¿[generale]
      | ^~~~~~~~~~~~~
train.txt:9:59: warning: this line is written in UTF-8, but a source is read as Windows-1252: "À" is stored as "Ã€"; save the file as Windows-1252
    9 | stazione, 4800, 25, 200, 0,0,0, 0,0,0,0,0,0,0, 0,0,0, CITTÃ€ ALTA
      |                                                           ^~~~~~~
)"},
      {"comment lines and their fields say nothing", clean_line_with({"----------", "-- note --, --", "pendenza, 100, 0"}),
       clean_train_with({"----,----,----"}), ""},
  };
  // Run with the route plan on, so the curve warnings in these cases are told.
  for (const Case& c : cases) expect_told(c);
}

// However late a mistake is found (error 2 once the train source is read, a
// short record once its values are), it is told in the order of the sources
// and their lines.
TEST(Diagnostics, ToldInTheOrderOfTheSourcesAndTheirLines) {
  // The single error 2 is reported first because its line comes first, not because it was found
  // first. The train source's unknown keyword still follows, with no "not read" warning, so error
  // 2 does not stop the train source from being read.
  expect_told({"", lines({"[generale]", "lunghezza percorso, 5000", "progressiva chilometrica uno, 25, 137350, 0",
                          "[pendenze]", "pendenza, 0, 0", "pendeza, 100, 2", "[fine]"}),
               clean_train_with({"stazone, 4800"}),
               R"(line.txt:3:1: error 2: a kilometre reference position or value not a multiple of 50: "progressiva chilometrica uno" has route position 25 m and kilometre value 137350 m; both must be multiples of 50
    3 | progressiva chilometrica uno, 25, 137350, 0
      | ^~~~~~~~~~~~~~~~~~~~~~~~~~~~
line.txt:6:1: warning: unknown keyword "pendeza": the line is passed over; did you mean "pendenza"?
    6 | pendeza, 100, 2
      | ^~~~~~~
train.txt:9:1: warning: unknown keyword "stazone": the line is passed over; did you mean "stazione"?
    9 | stazone, 4800
      | ^~~~~~~
)"});
}

// The same two curves, out of order, that draw a warning in the warnings test give no text at all
// when the plan is off. The compiled bytes are still checked against the silent compile.
TEST(Diagnostics, CurvesWithoutTheRoutePlanArePassedOverInSilence) {
  // The curvad4 at 500 m follows the curvas5 at 1000 m. With the plan on, this would be told as
  // out of order.
  expect_told({"", clean_line_with({"curvas5, 1000, 500", "curvad4, 500, 100"}), clean_train_with({}), ""}, /*with_plan=*/false);
}

// The line shown under a diagnostic is found by the same line ends the field reader counts.
TEST(Diagnostics, TheShownLineIsTheOneTheFieldReaderCounted) {
  // The text mixes every line end the reader counts: CRLF after "a", a lone CR after "b", LF after
  // "c", and a second LF that makes an empty fourth line. The final "d" has no line end.
  const ShownSource shown("s.txt", "a\r\nb\rc\n\nd");
  const std::vector<std::optional<std::string_view>> lines{"a", "b", "c", "", "d", std::nullopt};
  // Line numbers are 1-based, so index i is checked as line i + 1. Each failure names the line it
  // came from.
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(shown.line(static_cast<int>(i) + 1), lines[i]) << "line " << i + 1;
  EXPECT_EQ(ShownSource("s.txt", "a\n").line(2), std::nullopt);
  EXPECT_EQ(shown.line(0), std::nullopt);
}

}  // namespace
}  // namespace scenario
