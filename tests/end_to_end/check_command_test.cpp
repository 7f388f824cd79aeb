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
    ASSERT_GE(run.error_text.size(), std::string(c.last_line).size());
    EXPECT_EQ(run.error_text.substr(run.error_text.size() - std::string(c.last_line).size()), c.last_line);
    EXPECT_EQ(run.output_text, "");
    EXPECT_EQ(testing::names_in(author.folder()), (std::set<std::string>{"line.txt", "train.txt"}));
  }
}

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

TEST(CheckCommand, CouldNotRun) {
  const Author author(kLine, kTrain);
  EXPECT_EQ(author.run({"check", "--line", "missing.txt", "--train", "train.txt"}).status, 1);
  // A folder where a source belongs.
  EXPECT_EQ(author.run({"check", "--line", ".", "--train", "train.txt"}).status, 1);
  EXPECT_EQ(author.run({"check", "--line", "line.txt"}).status, 1);
}

TEST(Diagnostics, AsJsonOnCheckAndCompile) {
  const Author author(kLineWithError, "[generale]\r\naderenza, 0, 100\r\nvelocita, 0, 80\r\n[fine]\r\n");
  const auto checked = author.check({"--json"});
  EXPECT_EQ(checked.status, 2);
  const auto compiled = author.run({"compile", "--line", "line.txt", "--train", "train.txt", "--name", "N",
                                    "--train-number", "1", "--out", "out", "--json"});
  EXPECT_EQ(compiled.status, 2);
  EXPECT_TRUE(fs::exists(author.folder() / "out" / "N_1.dat"));

  const nlohmann::json expected = nlohmann::json::parse(R"([
    {"file": "line.txt", "line": 5, "column": 1, "end_line": 5, "end_column": 9, "severity": "error", "code": 15,
     "message": "a record position beyond the cell array: the pendenza at 20000 m lies past 11900 m, the last position a record can take on this 5000 m route; the records after it are not read, and the train source only up to its first signal or slowdown",
     "hint": null, "position_m": 20000, "cell": null, "related": [], "fixes": []},
    {"file": "train.txt", "line": null, "column": null, "end_line": null, "end_column": null, "severity": "warning",
     "code": "no-stations",
     "message": "the train source has no stations: write them as \"stazione\" records in a [stazioni] section",
     "hint": null, "position_m": null, "cell": null, "related": [], "fixes": []}
  ])");
  for (const auto* run : {&checked, &compiled}) {
    const nlohmann::json told = nlohmann::json::parse(run->output_text);
    EXPECT_EQ(told, expected) << run->output_text;
    // Standard error keeps the words for people, and no diagnostic twice.
    EXPECT_EQ(run->error_text.find("line.txt:5:1: error"), std::string::npos) << run->error_text;
  }
}

// The builder's own sources with three mistakes planted: a misspelt keyword
// and a position off the cells in the line source, and a signal on the cell of
// one of its sign boards in the train source.
class PlantedMistakes : public ::testing::Test {
 protected:
  PlantedMistakes() : author_(planted(line_source_lines(), {{"pendenza,  1900,   -18", "pendeza,  1900,   -18"},
                                                             {"pendenza,  5150,   27", "pendenza,  4458,   27"}}),
                              planted(train_source_lines(), {{"segnale,    2350,", "segnale,    3450,"}})) {}

  static std::string planted(const LineBuffer& lines, std::vector<std::pair<std::string, std::string>> changes) {
    std::string text = render_text_file(lines);
    for (const auto& [from, to] : changes) {
      const size_t at = text.find("\r\n" + from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at + 2, from.size(), to);
    }
    return text;
  }

  Author author_;
};

TEST_F(PlantedMistakes, AsJsonWithRangesRelatedPlacesAndFixIts) {
  const auto run = author_.check({"--format", "json"});
  EXPECT_EQ(run.status, 2);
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
  EXPECT_EQ(told[1]["code"], "off-grid");
  EXPECT_EQ(told[1]["position_m"], 4458);
  EXPECT_EQ(told[1]["cell"], 89);
  EXPECT_EQ(told[1]["fixes"][0]["edits"], nlohmann::json::array({edit(120, 12, 16, "4450")}));
  EXPECT_EQ(told[1]["fixes"][1]["edits"], nlohmann::json::array({edit(120, 12, 16, "4500")}));
  EXPECT_EQ(told[2]["code"], 16);
  EXPECT_EQ(told[2]["file"], "train.txt");
  EXPECT_EQ(told[2]["line"], 63);
  EXPECT_EQ(told[2]["related"], nlohmann::json::parse(R"([{"file": "line.txt", "line": 221, "column": 1,
      "end_line": 221, "end_column": 20, "message": "the record that put a sign board into cell 70"}])"));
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
  EXPECT_EQ(rules.size(), diagnostic_codes().size());
  const nlohmann::json& results = sarif_run["results"];
  ASSERT_EQ(results.size(), 3u);
  for (const nlohmann::json& result : results) {
    const nlohmann::json& rule = rules[result["ruleIndex"].get<size_t>()];
    EXPECT_EQ(rule["id"], result["ruleId"]);
    EXPECT_FALSE(rule["help"]["text"].get<std::string>().empty());
  }
  EXPECT_EQ(results[0]["ruleId"], "unknown-keyword");
  EXPECT_EQ(results[0]["level"], "warning");
  EXPECT_EQ(results[0]["locations"][0]["physicalLocation"], nlohmann::json::parse(R"({
      "artifactLocation": {"uri": "line.txt"},
      "region": {"startLine": 112, "startColumn": 1, "endLine": 112, "endColumn": 8}})"));
  EXPECT_EQ(results[0]["fixes"][0]["artifactChanges"][0], nlohmann::json::parse(R"({
      "artifactLocation": {"uri": "line.txt"},
      "replacements": [{"deletedRegion": {"startLine": 112, "startColumn": 1, "endLine": 112, "endColumn": 8},
                        "insertedContent": {"text": "pendenza"}}]})"));
  EXPECT_EQ(results[1]["fixes"].size(), 2u);
  EXPECT_EQ(results[2]["ruleId"], "16");
  EXPECT_EQ(results[2]["level"], "error");
  EXPECT_EQ(results[2]["relatedLocations"][0]["physicalLocation"]["artifactLocation"]["uri"], "line.txt");
  EXPECT_EQ(results[2]["relatedLocations"][0]["physicalLocation"]["region"]["startLine"], 221);

  const fs::path schema = fs::path(SCENARIO_SHARED_SCHEMAS) / "sarif-schema-2.1.0.json";
  if (!fs::exists(schema)) GTEST_SKIP() << schema << " is missing: the SARIF log is not validated";
  const fs::path log_file = author_.folder() / "check.sarif";
  testing::write_file(log_file, run.output_text);
  const auto validated = testing::run_program(
      "/usr/bin/python3",
      {"-c",
       "import json, sys, jsonschema\n"
       "jsonschema.validate(json.load(open(sys.argv[1])), json.load(open(sys.argv[2])))\n",
       log_file.string(), schema.string()},
      author_.folder().string());
  EXPECT_EQ(validated.status, 0) << validated.error_text;
}

TEST(Diagnostics, OneFormatAtATime) {
  const Author author(kLine, kTrain);
  EXPECT_EQ(author.check({"--format", "json", "--json"}).status, 1);
  EXPECT_EQ(author.check({"--format", "xml"}).status, 1);
  EXPECT_EQ(author.check({"--format", "sarif"}).status, 0);
}

TEST(Diagnostics, InColourOnlyOnATerminalWithoutNoColor) {
  const Author author(kLineWithError, kTrain);
  const std::vector<std::string> check = {"check", "--line", "line.txt", "--train", "train.txt"};
  const std::string red_error = "\x1b[1;31merror 15:\x1b[0m";

  // Standard error into a pipe: no colour whatever NO_COLOR says.
  EXPECT_EQ(author.check().error_text.find('\x1b'), std::string::npos);

  if (!fs::exists(testing::kTerminalProgram)) {
    GTEST_SKIP() << testing::kTerminalProgram << " is missing: there is no terminal to run the tool on";
  }
  const auto coloured = testing::run_on_terminal(SCENARIO_TOOL_PATH, check, author.folder().string(), {"NO_COLOR="});
  EXPECT_EQ(coloured.status, 2);
  EXPECT_NE(coloured.output_text.find("\x1b[1mline.txt:5:1:\x1b[0m " + red_error), std::string::npos)
      << coloured.output_text;
  EXPECT_NE(coloured.output_text.find("\x1b[1;32m^~~~~~~~\x1b[0m"), std::string::npos) << coloured.output_text;

  const auto asked_not = testing::run_on_terminal(SCENARIO_TOOL_PATH, check, author.folder().string(), {"NO_COLOR=1"});
  EXPECT_EQ(asked_not.output_text.find('\x1b'), std::string::npos) << asked_not.output_text;
  EXPECT_NE(asked_not.output_text.find("line.txt:5:1: error 15:"), std::string::npos) << asked_not.output_text;
}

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
