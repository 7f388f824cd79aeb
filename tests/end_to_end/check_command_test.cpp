// The author tool telling mistakes: `check`, `--json` on check and compile,
// colour on a terminal, and the summary after a clean compile.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "compiler/diagnostic_codes.h"
#include "source/built_in/line_data.h"
#include "source/built_in/train_data.h"
#include "source/text_writer.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/terminal_run.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

const char* const kLine = "[generale]\r\nlunghezza percorso, 5000\r\n[pendenze]\r\npendenza, 0, 0\r\n[fine]\r\n";
const char* const kTrain =
    "[generale]\r\naderenza, 0, 100\r\nvelocita, 0, 80\r\n"
    "stazione, 0, 7, 300, 0,0,0, 0,0,0,0,0,0,0, 10,0,0, A\r\n[fine]\r\n";
// The same line with a misspelt gradient keyword (a warning) and one beyond the cells (error 15).
const char* const kLineWithWarning =
    "[generale]\r\nlunghezza percorso, 5000\r\n[pendenze]\r\npendeza, 0, 0\r\n[fine]\r\n";
const char* const kLineWithError =
    "[generale]\r\nlunghezza percorso, 5000\r\n[pendenze]\r\npendenza, 0, 0\r\npendenza, 20000, 1\r\n[fine]\r\n";

// An author's folder with a line and a train source in it.
class Author {
 public:
  Author(const std::string& line, const std::string& train) {
    testing::write_file(line_path(), line);
    testing::write_file(train_path(), train);
  }
  fs::path line_path() const { return folder_.path() / "line.txt"; }
  fs::path train_path() const { return folder_.path() / "train.txt"; }
  const fs::path& folder() const { return folder_.path(); }

  // The tool run in the author's folder, naming the sources as the author would.
  testing::ProgramRun run(std::vector<std::string> arguments) const {
    return testing::run_program(SCENARIO_TOOL_PATH, arguments, folder_.path().string(), {"NO_COLOR="});
  }
  testing::ProgramRun check(std::vector<std::string> extra = {}) const {
    std::vector<std::string> arguments = {"check", "--line", "line.txt", "--train", "train.txt"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return run(arguments);
  }

 private:
  testing::TempFolder folder_;
};

// Each case gets a fresh Author, so no case sees files from an earlier one. Status 0 means the
// sources would build, even with a warning. Status 2 comes from a build error, or from a warning
// once --strict counts warnings as errors.
TEST(CheckCommand, StatusSaysWhetherTheSourcesHoldABuildErrorAndNothingIsWritten) {
  struct Case {
    const char* what;
    const char* line;
    std::vector<std::string> extra;
    int status;
    const char* last_line;
  };
  const Case cases[] = {
      {"clean", kLine, {}, 0, "no errors, no warnings\n"},
      {"a warning", kLineWithWarning, {}, 0, "no errors, 1 warning\n"},
      {"a warning, strict", kLineWithWarning, {"--strict"}, 2, "no errors, 1 warning (warnings count as errors)\n"},
      {"a build error, and which the compiled files keep", kLineWithError, {}, 2,
       "1 error, no warnings; the compiled files keep error 15 at 20000 m (line.txt:5:1)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Author author(c.line, kTrain);
    const auto run = author.check(c.extra);
    EXPECT_EQ(run.status, c.status) << run.error_text;
    // Guards the substr below: if the error text were shorter than the expected last line, size()
    // minus that length would wrap around as unsigned and substr would throw out_of_range.
    ASSERT_GE(run.error_text.size(), std::string(c.last_line).size());
    EXPECT_EQ(run.error_text.substr(run.error_text.size() - std::string(c.last_line).size()), c.last_line);
    EXPECT_EQ(run.output_text, "");
    // The folder still holding only the two sources shows that check writes no file, whatever the
    // outcome.
    EXPECT_EQ(testing::names_in(author.folder()), (std::set<std::string>{"line.txt", "train.txt"}));
  }
}

// Line-source diagnostics come before train-source ones. Each caret run spans its keyword:
// "pendenza" is 8 characters, giving ^~~~~~~~, and "stazone" is 7, giving ^~~~~~~. The no-stations
// warning has no line or column, so it prints with no excerpt.
TEST(CheckCommand, TellsEachMistakeAtItsPlaceWithTheSourceLine) {
  const Author author(kLineWithError, "[generale]\r\naderenza, 0, 100\r\nvelocita, 0, 80\r\nstazone, 0\r\n[fine]\r\n");
  const auto run = author.check();
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.error_text,
            "line.txt:5:1: error 15: a record position beyond the cell array: the pendenza at 20000 m lies past "
            "11900 m, the last position a record can take on this 5000 m route; the records after it are not read, "
            "and the train source only up to its first signal or slowdown\n"
            "    5 | pendenza, 20000, 1\n"
            "      | ^~~~~~~~\n"
            "      = at 20000 m\n"
            "train.txt:4:1: warning: unknown keyword \"stazone\": the line is passed over; did you mean \"stazione\"?\n"
            "    4 | stazone, 0\n"
            "      | ^~~~~~~\n"
            "train.txt: warning: the train source has no stations: write them as \"stazione\" records in a [stazioni] "
            "section\n"
            "1 error, 2 warnings; the compiled files keep error 15 at 20000 m (line.txt:5:1)\n");
}

// render_text_file turns the built-in line and train sources into the text an author would write.
// The table goes to standard output and the summary to standard error.
TEST(CheckCommand, TheTimetableOfTheBuiltInScenarioARowPerRun) {
  const Author author(render_text_file(line_source_lines()), render_text_file(train_source_lines()));
  const auto run = author.check({"--timetable"});
  EXPECT_EQ(run.status, 0) << run.error_text;
  EXPECT_EQ(run.error_text, "no errors, no warnings\n");
  // Stations 4 and 7 have no time: five runs between the six that do.
  EXPECT_EQ(run.output_text,
            "timetable: least running times of a train pulling away at 0.5 m/s² and braking at 0.6 m/s² on level "
            "track\n"
            "from                        to                      distance   given  running  stop  margin\n"
            "1 VALDORENA C.le  13:10:00  2 PIANVERDE   13:16:00    2900 m   360 s    212 s  60 s    88 s\n"
            "2 PIANVERDE       13:16:00  3 CASTELMORO  13:27:00    9600 m   660 s    485 s  60 s   115 s\n"
            "3 CASTELMORO      13:27:00  5 TORRESECCA  13:37:00    9700 m   600 s    476 s  60 s    64 s\n"
            "5 TORRESECCA      13:37:00  6 BORGONERO   13:41:00    2400 m   240 s    145 s  60 s    35 s\n"
            "6 BORGONERO       13:41:00  8 MORLAVESA   13:58:00   17550 m  1020 s    784 s   0 s   236 s\n");

  // A train that pulls away at a fifth of the rate falls short twice, told as warnings.
  const auto slow = author.check({"--accel", "0.1"});
  // Falling short is only a warning, so without --strict the status stays 0.
  EXPECT_EQ(slow.status, 0);
  // At 0.1 m/s² the PIANVERDE to CASTELMORO run needs 642 s running plus a 60 s stop, 702 s in
  // all. Only 660 s are given, so it is 42 s short.
  EXPECT_NE(slow.error_text.find("train.txt:53:1: warning: the run from station 2 \"PIANVERDE\" at 13:16:00 (line 52) "
                                 "to station 3 \"CASTELMORO\" at 13:27:00 is given 660 s but needs at least 702 s (642 "
                                 "s running, 60 s stop): 42 s short\n"),
            std::string::npos)
      << slow.error_text;
  EXPECT_NE(slow.error_text.find("\nno errors, 2 warnings\n"), std::string::npos) << slow.error_text;

  // A rate of 0 is refused with status 1. That is the status for a run that could not go ahead,
  // not the 2 of a build error.
  const auto no_rate = author.check({"--accel", "0"});
  EXPECT_EQ(no_rate.status, 1);
  EXPECT_NE(no_rate.error_text.find("a rate above 0 and at most 9.81 m/s² is wanted, as 0.5; not 0"),
            std::string::npos)
      << no_rate.error_text;
  // --timetable cannot be combined with --json: the tool refuses it with status 1.
  EXPECT_EQ(author.check({"--timetable", "--json"}).status, 1);
}

// Status 1 covers each way the check cannot start: a source that does not exist, a folder given as
// a source, and a missing --train.
TEST(CheckCommand, CouldNotRun) {
  const Author author(kLine, kTrain);
  EXPECT_EQ(author.run({"check", "--line", "missing.txt", "--train", "train.txt"}).status, 1);
  // A folder where a source belongs.
  EXPECT_EQ(author.run({"check", "--line", ".", "--train", "train.txt"}).status, 1);
  EXPECT_EQ(author.run({"check", "--line", "line.txt"}).status, 1);
}

// With --json the diagnostics go to standard output as an array. compile gives them in the same
// form and, on a build error, writes no output folder at all.
TEST(Diagnostics, AsJsonOnCheckAndCompile) {
  const Author author(kLineWithError, "[generale]\r\naderenza, 0, 100\r\nvelocita, 0, 80\r\n[fine]\r\n");
  const auto checked = author.check({"--json"});
  EXPECT_EQ(checked.status, 2);
  const auto compiled = author.run({"compile", "--line", "line.txt", "--train", "train.txt", "--name", "N",
                                    "--train-number", "1", "--out", "out", "--json"});
  EXPECT_EQ(compiled.status, 2);
  // The files would keep the error: none is written.
  EXPECT_FALSE(fs::exists(author.folder() / "out"));

  // Fields a diagnostic lacks are null rather than left out. A build error's code is a number
  // (15), while a warning's code is a string ("no-stations"). end_column is one past the last
  // character: "pendenza" takes columns 1 to 8, so end_column is 9.
  const nlohmann::json expected = nlohmann::json::parse(R"([
    {"file": "line.txt", "line": 5, "column": 1, "end_line": 5, "end_column": 9, "severity": "error", "code": 15,
     "message": "a record position beyond the cell array: the pendenza at 20000 m lies past 11900 m, the last position a record can take on this 5000 m route; the records after it are not read, and the train source only up to its first signal or slowdown",
     "hint": null, "position_m": 20000, "cell": null, "related": [], "fixes": []},
    {"file": "train.txt", "line": null, "column": null, "end_line": null, "end_column": null, "severity": "warning",
     "code": "no-stations",
     "message": "the train source has no stations: write them as \"stazione\" records in a [stazioni] section",
     "hint": null, "position_m": null, "cell": null, "related": [], "fixes": []}
  ])");
  // Loops over the addresses of both runs, so check and compile are held to one identical expected
  // array.
  for (const auto* run : {&checked, &compiled}) {
    const nlohmann::json told = nlohmann::json::parse(run->output_text);
    EXPECT_EQ(told, expected) << run->output_text;
    // Standard error keeps the words for people, and no diagnostic twice.
    EXPECT_EQ(run->error_text.find("line.txt:5:1: error"), std::string::npos) << run->error_text;
  }
}

// Holds a SARIF log against the OASIS schema in ../shared, with Debian's
// jsonschema; skips the test, saying so, where the schema is absent.
void expect_valid_sarif(const std::string& log, const fs::path& folder) {
  // SCENARIO_SHARED_SCHEMAS is a path given by the build, not by this file.
  const fs::path schema = fs::path(SCENARIO_SHARED_SCHEMAS) / "sarif-schema-2.1.0.json";
  // GTEST_SKIP here returns only from this helper, not from the calling test. Both callers
  // therefore call it as their last step.
  if (!fs::exists(schema)) GTEST_SKIP() << schema << " is missing: the SARIF log is not validated";
  const fs::path log_file = folder / "check.sarif";
  testing::write_file(log_file, log);
  // jsonschema.validate raises on a log that breaks the schema, and python3 then exits with a
  // nonzero status. The log and schema paths are passed as sys.argv[1] and sys.argv[2].
  const auto validated = testing::run_program(
      "/usr/bin/python3",
      {"-c",
       "import json, sys, jsonschema\n"
       "jsonschema.validate(json.load(open(sys.argv[1])), json.load(open(sys.argv[2])))\n",
       log_file.string(), schema.string()},
      folder.string());
  EXPECT_EQ(validated.status, 0) << validated.error_text;
}

// The builder's own sources with three mistakes planted: a misspelt keyword
// and a position off the cells in the line source, and a signal on the cell of
// one of its sign boards in the train source.
class PlantedMistakes : public ::testing::Test {
 protected:
  // The first two changes go into the line source: a misspelt keyword and 5150 moved to 4458. The
  // third change moves a train-source signal from 2350 to 3450.
  PlantedMistakes() : author_(planted(line_source_lines(), {{"pendenza,  1900,   -18", "pendeza,  1900,   -18"},
                                                             {"pendenza,  5150,   27", "pendenza,  4458,   27"}}),
                              planted(train_source_lines(), {{"segnale,    2350,", "segnale,    3450,"}})) {}

 public:
  // The source with each text at the start of a line replaced.
  static std::string planted(const LineBuffer& lines, std::vector<std::pair<std::string, std::string>> changes) {
    // Searching for "\r\n" + from only matches text at the start of a line. A match on the very
    // first line is impossible, since nothing comes before it.
    std::string text = render_text_file(lines);
    // Changes apply in the order given, and each replaces only the first match. A later change
    // therefore searches text that the earlier ones have already altered.
    for (const auto& [from, to] : changes) {
      const size_t at = text.find("\r\n" + from);
      // A text that is not found is reported as a non-fatal failure, and the source is returned
      // without that change.
      EXPECT_NE(at, std::string::npos) << from;
      // at + 2 skips the CRLF that the search included, so only the keyword text itself is
      // replaced.
      if (at != std::string::npos) text.replace(at + 2, from.size(), to);
    }
    return text;
  }

 protected:
  Author author_;
};

// The three diagnostics come back in a fixed order: the line source's warnings first, then the
// train source's error.
TEST_F(PlantedMistakes, AsJsonWithRangesRelatedPlacesAndFixIts) {
  const auto run = author_.check({"--format", "json"});
  EXPECT_EQ(run.status, 2);
  // A negative line number selects train.txt, and std::abs recovers the number itself. Every edit
  // in this test lies on a single line.
  const auto edit = [](int line, int column, int end_column, const char* text) {
    return nlohmann::json{{"file", line < 0 ? "train.txt" : "line.txt"}, {"line", std::abs(line)}, {"column", column},
                          {"end_line", std::abs(line)}, {"end_column", end_column}, {"text", text}};
  };
  const nlohmann::json told = nlohmann::json::parse(run.output_text);
  ASSERT_EQ(told.size(), 3u) << run.output_text;
  EXPECT_EQ(told[0]["code"], "unknown-keyword");
  EXPECT_EQ(told[0]["line"], 112);
  EXPECT_EQ(told[0]["end_column"], 8);
  EXPECT_EQ(told[0]["hint"], "did you mean \"pendenza\"?");
  EXPECT_EQ(told[0]["fixes"], nlohmann::json::parse(R"([{"title": "replace \"pendeza\" with \"pendenza\"",
      "edits": [{"file": "line.txt", "line": 112, "column": 1, "end_line": 112, "end_column": 8, "text": "pendenza"}]}])"));
  // The two fixes for 4458 offer the neighbouring values 4450 and 4500. Columns 12 to 16 span the
  // four digits of "pendenza,  4458", where 16 is one past the last digit.
  EXPECT_EQ(told[1]["code"], "off-grid");
  EXPECT_EQ(told[1]["position_m"], 4458);
  EXPECT_EQ(told[1]["cell"], 89);
  EXPECT_EQ(told[1]["fixes"][0]["edits"], nlohmann::json::array({edit(120, 12, 16, "4450")}));
  EXPECT_EQ(told[1]["fixes"][1]["edits"], nlohmann::json::array({edit(120, 12, 16, "4500")}));
  EXPECT_EQ(told[2]["code"], 16);
  EXPECT_EQ(told[2]["file"], "train.txt");
  EXPECT_EQ(told[2]["line"], 63);
  // A related place points at the line-source record whose sign board the planted signal landed
  // on, in cell 70.
  EXPECT_EQ(told[2]["related"], nlohmann::json::parse(R"([{"file": "line.txt", "line": 221, "column": 1,
      "end_line": 221, "end_column": 20, "message": "the record that put a sign board into cell 70"}])"));
  // The summary names the one error the compiled files would keep: the planted signal at 3450 m.
  EXPECT_TRUE(run.error_text.ends_with("1 error, 2 warnings; the compiled files keep error 16 at 3450 m "
                                       "(train.txt:63:1)\n"))
      << run.error_text;
}

TEST_F(PlantedMistakes, AsSarifThatTheSchemaTakes) {
  const auto run = author_.check({"--format", "sarif"});
  EXPECT_EQ(run.status, 2);
  const nlohmann::json log = nlohmann::json::parse(run.output_text);
  EXPECT_EQ(log["version"], "2.1.0");
  ASSERT_EQ(log["runs"].size(), 1u);
  const nlohmann::json& sarif_run = log["runs"][0];
  EXPECT_EQ(sarif_run["tool"]["driver"]["name"], "scenario_tool");
  // One rule for each code, each with its help.
  const nlohmann::json& rules = sarif_run["tool"]["driver"]["rules"];
  // The rule list holds every known diagnostic code, not just those in this run. A result's
  // ruleIndex therefore points into the full table.
  EXPECT_EQ(rules.size(), diagnostic_codes().size());
  const nlohmann::json& results = sarif_run["results"];
  ASSERT_EQ(results.size(), 3u);
  for (const nlohmann::json& result : results) {
    // ruleIndex has to pick out the rule whose id matches the result's ruleId. Each rule also has
    // to carry non-empty help text.
    const nlohmann::json& rule = rules[result["ruleIndex"].get<size_t>()];
    EXPECT_EQ(rule["id"], result["ruleId"]);
    EXPECT_FALSE(rule["help"]["text"].get<std::string>().empty());
  }
  EXPECT_EQ(results[0]["ruleId"], "unknown-keyword");
  EXPECT_EQ(results[0]["level"], "warning");
  EXPECT_EQ(results[0]["locations"][0]["physicalLocation"], nlohmann::json::parse(R"({
      "artifactLocation": {"uri": "line.txt"},
      "region": {"startLine": 112, "startColumn": 1, "endLine": 112, "endColumn": 8}})"));
  // A SARIF fix has the same region as the JSON edit, with the region to delete and the text to
  // put in its place.
  EXPECT_EQ(results[0]["fixes"][0]["artifactChanges"][0], nlohmann::json::parse(R"({
      "artifactLocation": {"uri": "line.txt"},
      "replacements": [{"deletedRegion": {"startLine": 112, "startColumn": 1, "endLine": 112, "endColumn": 8},
                        "insertedContent": {"text": "pendenza"}}]})"));
  EXPECT_EQ(results[1]["fixes"].size(), 2u);
  // In SARIF the numeric build-error code 16 becomes the string "16", because a ruleId is a
  // string.
  EXPECT_EQ(results[2]["ruleId"], "16");
  EXPECT_EQ(results[2]["level"], "error");
  EXPECT_EQ(results[2]["relatedLocations"][0]["physicalLocation"]["artifactLocation"]["uri"], "line.txt");
  EXPECT_EQ(results[2]["relatedLocations"][0]["physicalLocation"]["region"]["startLine"], 221);

  expect_valid_sarif(run.output_text, author_.folder());
}

// The builder's own sources with a railway mistake planted: a slowdown moved
// to 23600 m, where its warning board meets Torresecca's stop point, or
// Borgonero timed 30 s before any train could be there.
std::string moved_slowdown() {
  // Only the slowdown's position changes, from 22050 to 23600.
  return PlantedMistakes::planted(train_source_lines(), {{"rallentamento,   22050,", "rallentamento,   23600,"}});
}
std::string borgonero_30_s_early() {
  // Moves Borgonero's time from 13:41:00 to 13:39:55, 65 s earlier. The run from Torresecca had a
  // 35 s margin in the timetable above, so it ends up 35 - 65 = -30 s, that is, 30 s short.
  return PlantedMistakes::planted(train_source_lines(), {{"stazione,   24700, 22,  300,  0, 0, 1,  0,0,0,  4,1,1,   60,  13,41, 0,",
                                                          "stazione,   24700, 22,  300,  0, 0, 1,  0,0,0,  4,1,1,   60,  13,39,55,"}});
}

// The fix edits are not only checked in shape: each one is applied to a fresh source and must then
// pass a --strict check with no warnings.
TEST(RailwayDiagnostics, WhereASlowdownFitsAsFixItsThatCheckCleanly) {
  const std::string line = render_text_file(line_source_lines());
  const Author author(line, moved_slowdown());
  const auto run = author.check({"--format", "json"});
  EXPECT_EQ(run.status, 2);
  const nlohmann::json told = nlohmann::json::parse(run.output_text);
  ASSERT_EQ(told.size(), 1u) << run.output_text;
  EXPECT_EQ(told[0]["code"], 17);
  // The reported position is the clashing warning board at 22400 m, not the slowdown record's own
  // 23600 m.
  EXPECT_EQ(told[0]["position_m"], 22400);  // the warning board that clashed
  EXPECT_EQ(told[0]["related"], nlohmann::json::parse(R"([{"file": "train.txt", "line": 55, "column": 1,
      "end_line": 55, "end_column": 9, "message": "the record that put a station stop point into cell 449"}])"));
  ASSERT_EQ(told[0]["fixes"].size(), 2u);
  for (const nlohmann::json& fix : told[0]["fixes"]) {
    SCOPED_TRACE(fix["title"].get<std::string>());
    ASSERT_EQ(fix["edits"].size(), 1u);
    const nlohmann::json& edit = fix["edits"][0];
    EXPECT_EQ(edit["line"], 60);
    // Columns 18 to 23 span the five digits after "rallentamento,   ", which is 17 characters
    // long, with 23 one past the last digit.
    EXPECT_EQ(edit["column"], 18);
    EXPECT_EQ(edit["end_column"], 23);
    const std::string text = edit["text"].get<std::string>();
    EXPECT_TRUE(text == "23550" || text == "23650") << text;
    const Author fixed(line, PlantedMistakes::planted(train_source_lines(),
                                                      {{"rallentamento,   22050,", "rallentamento,   " + text + ","}}));
    // --strict makes any remaining warning turn the status into 2, so status 0 means the fix left
    // nothing to warn about.
    const auto checked = fixed.check({"--strict"});
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.error_text, "no errors, no warnings\n");
  }
}

// run-too-short is a warning, so both formats end with status 0 even though the timetable cannot
// be kept.
TEST(RailwayDiagnostics, ARunTooShortInJsonAndSarif) {
  const Author author(render_text_file(line_source_lines()), borgonero_30_s_early());
  const auto json_run = author.check({"--format", "json"});
  // Given 175 s, from 13:37:00 to 13:39:55, against 145 s running plus a 60 s stop, or 205 s in
  // all: 30 s short.
  EXPECT_EQ(json_run.status, 0);
  EXPECT_EQ(nlohmann::json::parse(json_run.output_text), nlohmann::json::parse(R"([
    {"file": "train.txt", "line": 56, "column": 1, "end_line": 56, "end_column": 9, "severity": "warning",
     "code": "run-too-short",
     "message": "the run from station 5 \"TORRESECCA\" at 13:37:00 (line 55) to station 6 \"BORGONERO\" at 13:39:55 is given 175 s but needs at least 205 s (145 s running, 60 s stop): 30 s short",
     "hint": null, "position_m": 24700, "cell": null,
     "related": [{"file": "train.txt", "line": 55, "column": 1, "end_line": 55, "end_column": 9,
                  "message": "station 5 \"TORRESECCA\" at 13:37:00"}],
     "fixes": []}
  ])")) << json_run.output_text;

  const auto sarif_run = author.check({"--format", "sarif"});
  EXPECT_EQ(sarif_run.status, 0);
  const nlohmann::json log = nlohmann::json::parse(sarif_run.output_text);
  const nlohmann::json& results = log["runs"][0]["results"];
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["ruleId"], "run-too-short");
  EXPECT_EQ(results[0]["level"], "warning");
  const nlohmann::json& rule = log["runs"][0]["tool"]["driver"]["rules"][results[0]["ruleIndex"].get<size_t>()];
  EXPECT_EQ(rule["id"], "run-too-short");
  EXPECT_EQ(results[0]["relatedLocations"][0]["physicalLocation"]["region"]["startLine"], 55);
  EXPECT_EQ(results[0]["relatedLocations"][0]["message"]["text"], "station 5 \"TORRESECCA\" at 13:37:00");

  expect_valid_sarif(sarif_run.output_text, author.folder());
}

// Two warnings of different codes: an exit signal that writes over a
// station's approach codes, and a run no train makes in the time.
const char* const kTrainWithTwoRailwayWarnings =
    "[generale]\r\naderenza, 0, 100\r\nvelocita, 0, 80\r\n"
    "stazione, 0, 7, 300, 0,0,0, 0,0,0,0,0,0,0, 10,0,0, A\r\n"
    "stazione, 2000, 11, 400, 0,0,0, 0,0,0,0,0,0,60, 10,1,0, B\r\n"
    "segnale, 2300, 1,4,1, 0,0, 0,0,0,0, 0\r\n[fine]\r\n";
// The expected text of the approach-codes warning, reused as the prefix of standard error in the
// cases below and on compile.
const char* const kApproachWarning =
    "train.txt:6:1: warning: this signal's approach codes replace 2 of the 4 of station 2 \"B\" (line 5), in cells 41 "
    "and 39\n"
    "    6 | segnale, 2300, 1,4,1, 0,0, 0,0,0,0, 0\n"
    "      | ^~~~~~~\n"
    "      = at 2300 m, cell 47\n";

// --no-warn takes a warning code and can be given more than once. Each use turns one more code
// off.
TEST(RailwayDiagnostics, WarningsTurnedOffByCode) {
  const Author author(kLine, kTrainWithTwoRailwayWarnings);
  const auto all = author.check();
  // With nothing turned off, both warnings are reported: the run from station A is too short, and
  // the signal replaces approach codes.
  EXPECT_NE(all.error_text.find("warning: the run from station 1 \"A\""), std::string::npos) << all.error_text;
  EXPECT_TRUE(all.error_text.ends_with("no errors, 2 warnings\n")) << all.error_text;

  // The text of every --no-warn usage error ends with the full list of warning codes and a pointer
  // to --help. Keeping it in one string keeps both error cases below in step.
  const std::string known =
      "; the warning codes are empty-source, byte-order-mark, utf8-text, missing-end-header, no-general-header, "
      "text-before-general, train-source-not-read, unknown-keyword, unknown-header, header-holds-keyword, "
      "general-keyword-case, general-record-in-body, body-record-in-general, other-source-record, extra-value, "
      "value-without-keyword, short-record, out-of-order, overlapping-curves, first-row-not-at-zero, off-grid, "
      "speed-step, value-out-of-range, past-line-end, km-references-cleared, train-reading-ended, no-speed-rows, "
      "no-adhesion-rows, no-stations, text-after-end, value-too-wide, notes-line-dropped, cut-on-paper, "
      "value-unused, approach-codes-replaced, stop-point-over-marker, record-kept-once, slowdown-end-lost, "
      "curve-too-fast, speed-board-unlike-line, slowdown-not-slower, overlapping-slowdowns, timetable-backwards, "
      "run-too-short, no-line-source (docs/diagnostics.md)\n"
      "Run with --help for more information.\n";
  // error_text is compared whole, so each case pins down standard error exactly.
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int status;
    std::string error_text;
  };
  // A misspelt code and a build error's number are both usage errors with status 1. A build error
  // cannot be turned off, because the compiled files keep it.
  const Case cases[] = {
      {"one code off", {"--no-warn", "run-too-short"}, 0, std::string(kApproachWarning) + "no errors, 1 warning\n"},
      {"the other still counts with --strict", {"--no-warn", "run-too-short", "--strict"}, 2,
       std::string(kApproachWarning) + "no errors, 1 warning (warnings count as errors)\n"},
      {"both off, as often as given", {"--no-warn", "run-too-short", "--no-warn", "approach-codes-replaced", "--strict"},
       0, "no errors, no warnings\n"},
      {"an unknown code", {"--no-warn", "run-to-short"}, 1, "--no-warn: \"run-to-short\" is no warning's code" + known},
      {"a build error", {"--no-warn", "16"}, 1,
       "--no-warn: error 16 is a build error, which the compiled files keep: only warnings can be turned off" + known},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto run = author.check(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.error_text, c.error_text);
  }

  // JSON leaves them out too, and so does compile.
  const auto json_run = author.check({"--format", "json", "--no-warn", "approach-codes-replaced"});
  // In JSON a turned-off warning is left out of the array entirely, not just hidden from the
  // count.
  const nlohmann::json told = nlohmann::json::parse(json_run.output_text);
  ASSERT_EQ(told.size(), 1u) << json_run.output_text;
  EXPECT_EQ(told[0]["code"], "run-too-short");
  // compile honours --no-warn too: the approach warning still prints, and the summary ends with
  // its count in brackets.
  const auto compiled = author.run({"compile", "--line", "line.txt", "--train", "train.txt", "--name", "N",
                                    "--train-number", "1", "--out", "out", "--no-warn", "run-too-short"});
  EXPECT_EQ(compiled.status, 0);
  EXPECT_TRUE(compiled.error_text.starts_with(kApproachWarning)) << compiled.error_text;
  EXPECT_TRUE(compiled.error_text.ends_with(" (no errors, 1 warning)\n")) << compiled.error_text;
  // An unknown code also stops compile with status 1.
  EXPECT_EQ(author.run({"compile", "--line", "line.txt", "--train", "train.txt", "--name", "N", "--train-number",
                        "1", "--out", "out", "--no-warn", "nothing"})
                .status,
            1);
}

// Only one output format is allowed per run: --format json together with --json is refused, and so
// is an unknown format. sarif on clean sources gives status 0.
TEST(Diagnostics, OneFormatAtATime) {
  const Author author(kLine, kTrain);
  EXPECT_EQ(author.check({"--format", "json", "--json"}).status, 1);
  EXPECT_EQ(author.check({"--format", "xml"}).status, 1);
  EXPECT_EQ(author.check({"--format", "sarif"}).status, 0);
}

// Colour depends on two things: whether standard error is a terminal, and whether NO_COLOR has a
// value. An empty NO_COLOR, as Author sets it, still allows colour.
TEST(Diagnostics, InColourOnlyOnATerminalWithoutNoColor) {
  const Author author(kLineWithError, kTrain);
  const std::vector<std::string> check = {"check", "--line", "line.txt", "--train", "train.txt"};
  // Bold red (1;31) around the error's label, closed with a reset (0).
  const std::string red_error = "\x1b[1;31merror 15:\x1b[0m";

  // Standard error into a pipe: no colour whatever NO_COLOR says.
  EXPECT_EQ(author.check().error_text.find('\x1b'), std::string::npos);

  // Unlike the helper above, GTEST_SKIP here ends this test itself. The terminal checks below are
  // left out when the terminal program is absent.
  if (!fs::exists(testing::kTerminalProgram)) {
    GTEST_SKIP() << testing::kTerminalProgram << " is missing: there is no terminal to run the tool on";
  }
  // Diagnostics that go to standard error on a pipe are looked for here in output_text. On the
  // terminal both streams arrive in one text.
  const auto coloured = testing::run_on_terminal(SCENARIO_TOOL_PATH, check, author.folder().string(), {"NO_COLOR="});
  EXPECT_EQ(coloured.status, 2);
  EXPECT_NE(coloured.output_text.find("\x1b[1mline.txt:5:1:\x1b[0m " + red_error), std::string::npos)
      << coloured.output_text;
  // The caret run under the error is green (1;32).
  EXPECT_NE(coloured.output_text.find("\x1b[1;32m^~~~~~~~\x1b[0m"), std::string::npos) << coloured.output_text;

  // NO_COLOR=1 removes every escape byte but leaves the wording of the diagnostic the same.
  const auto asked_not = testing::run_on_terminal(SCENARIO_TOOL_PATH, check, author.folder().string(), {"NO_COLOR=1"});
  EXPECT_EQ(asked_not.output_text.find('\x1b'), std::string::npos) << asked_not.output_text;
  EXPECT_NE(asked_not.output_text.find("line.txt:5:1: error 15:"), std::string::npos) << asked_not.output_text;
}

// After a clean compile of the built-in sources, standard error holds exactly one line. That line
// counts what was built and says where the three files went.
TEST(CompileCommand, ACleanCompileEndsWithOneSummaryLine) {
  const Author author(render_text_file(line_source_lines()), render_text_file(train_source_lines()));
  const auto run = author.run({"compile", "--line", "line.txt", "--train", "train.txt", "--name",
                               "ValdorenaC_Morlavesa", "--train-number", "4721", "--out", "out"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.error_text,
            "compiled: route 43000 m in 1001 cells, 8 stations, 13 signals, 35 sign boards, 3 speed-limit boards; "
            "3 files written to out\n");
}

}  // namespace
}  // namespace scenario
