// `scenario_tool documents` as an author runs it: the builder's papers from
// what init writes, an author's own papers, and a crew sheet with mistakes
// told by `check --crew` and refused by `documents`.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/builder_runs.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

// The three paper names in sorted byte order, so a sorted folder listing can be compared with this
// vector directly.
const std::vector<std::string> kDocuments = {"ValdorenaC_Morlavesa_4721_note.txt",
                                             "ValdorenaC_Morlavesa_4721_rallentamenti.txt",
                                             "ValdorenaC_Morlavesa_4721_scheda_treno.txt"};

// Runs the tool from folder, so relative names such as line.txt resolve there, and passes
// NO_COLOR= to run_program for its environment.
testing::ProgramRun run_tool_without_colour(const std::vector<std::string>& arguments, const fs::path& folder) {
  return testing::run_program(SCENARIO_TOOL_PATH, arguments, folder.string(), {"NO_COLOR="});
}

// Names in folder sorted by byte value, so uppercase names come before lowercase ones.
// directory_iterator throws if the folder does not exist.
std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Line `n` (from 1) of a program's output, without its line end.
std::string output_line(const std::string& text, size_t n) {
  std::istringstream lines(text);
  std::string line;
  for (size_t i = 0; i < n && std::getline(lines, line); ++i) {
  }
  return line;
}

// The documents command init prints, on the line after it names the crew sheet.
std::string printed_documents_command(const std::string& output) {
  const std::string line = output_line(output, 3);
  return line.substr(line.find_first_not_of(' '));
}

// Builds a documents command line. An empty crew leaves out --crew, so the papers come from the
// sources alone.
std::vector<std::string> documents_arguments(const std::string& crew, const std::string& out) {
  std::vector<std::string> arguments = {"documents", "--line", "line.txt", "--train", "train.txt"};
  if (!crew.empty()) arguments.insert(arguments.end(), {"--crew", crew});
  arguments.insert(arguments.end(), {"--name", "ValdorenaC_Morlavesa", "--train-number", "4721", "--out", out});
  return arguments;
}

TEST(DocumentsCommand, InitThenDocumentsWritesTheBuildersVeryPapers) {
  // The builder runs with DISPLAY= in its environment and writes the reference papers into its
  // empty folder.
  const testing::BuildOutcome builder = testing::build_in_empty_folder(SCENARIO_BUILDER_PATH, {"DISPLAY="});
  ASSERT_EQ(builder.status, 0) << builder.standard_error;

  const testing::TempFolder author;
  const auto init = run_tool_without_colour({"init", "papers"}, author.path());
  ASSERT_EQ(init.status, 0) << init.error_text;
  const std::string command = printed_documents_command(init.output_text);
  ASSERT_NE(command.find(" documents "), std::string::npos) << init.output_text;
  // The printed command runs through /bin/sh in the author folder, so it must work exactly as a
  // user would paste it, quoting included.
  const auto documents = testing::run_program("/bin/sh", {"-c", command}, author.path().string());
  ASSERT_EQ(documents.status, 0) << command << "\n" << documents.error_text;
  EXPECT_EQ(documents.error_text,
            "crew documents: train card of 1 page, slowdown order of 1 page, notes of 29 lines; 3 files written to "
            "papers\n");
  for (const std::string& name : kDocuments) {
    // On failure, EXPECT_TRUE on the comparison prints only the file name, not the bytes of the
    // two documents.
    EXPECT_TRUE(testing::read_file(author.path() / "papers" / name) == builder.files.at(name)) << name;
  }
}

// The builder's crew sheet with a time written with a colon and a keyword misspelt.
std::string crew_sheet_with_mistakes(const fs::path& folder) {
  // Each pair replaces its first match in crew.txt. A missing match is recorded as a failure and
  // that pair is skipped, so the sheet comes back with fewer mistakes.
  std::string crew = testing::read_file(folder / "crew.txt");
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"42150, 14.06", "42150, 14:06"},
                                 {"recupero,           2950", "recupro,            2950"}}) {
    const size_t at = crew.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) crew.replace(at, from.size(), to);
  }
  return crew;
}

TEST(DocumentsCommand, ACrewSheetWithAnErrorIsToldAndWritesNothing) {
  const testing::TempFolder author;
  ASSERT_EQ(run_tool_without_colour({"init", "."}, author.path()).status, 0);
  testing::write_file(author.path() / "crew.txt", crew_sheet_with_mistakes(author.path()));
  // Columns count from 1. In the partenza line, partenza, ten spaces, 42150 and a comma and space
  // come before the time, so it starts at 27. Its five characters end before column 32, the
  // end_column the JSON gives. recupro, seven characters from column 1, ends before 8.
  const std::string told =
      "crew.txt:38:27: error 25: run-time failure while reading a source file: \"14:06\" is not a time as the card "
      "writes it: hour, point and minutes, as \"13.15\"\n"
      "   38 | partenza,          42150, 14:06\n"
      "      |                           ^~~~~\n"
      "crew.txt:42:1: warning: unknown keyword \"recupro\": the line is passed over; did you mean \"recupero\"?\n"
      "   42 | recupro,            2950, 1.0\n"
      "      | ^~~~~~~\n";

  // check reports the same messages, exits 2 because of the error and ends with a count of errors
  // and warnings.
  const auto check =
      run_tool_without_colour({"check", "--line", "line.txt", "--train", "train.txt", "--crew", "crew.txt"}, author.path());
  EXPECT_EQ(check.status, 2);
  EXPECT_EQ(check.error_text, told + "1 error, 1 warning\n");

  const auto json =
      run_tool_without_colour({"check", "--line", "line.txt", "--train", "train.txt", "--crew", "crew.txt", "--json"}, author.path());
  // The JSON lists each message as one object, the error first. Their end columns and fix-it edits
  // point one past the last character.
  const nlohmann::json list = nlohmann::json::parse(json.output_text);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["file"], "crew.txt");
  EXPECT_EQ(list[0]["line"], 38);
  EXPECT_EQ(list[0]["code"], 25);
  EXPECT_EQ(list[0]["end_column"], 32);
  // The crew sheet's warnings carry the sources' codes and fix-its.
  EXPECT_EQ(list[1]["code"], "unknown-keyword");
  EXPECT_EQ(list[1]["hint"], "did you mean \"recupero\"?");
  EXPECT_EQ(list[1]["fixes"], nlohmann::json::parse(R"([{"title": "replace \"recupro\" with \"recupero\"",
      "edits": [{"file": "crew.txt", "line": 42, "column": 1, "end_line": 42, "end_column": 8, "text": "recupero"}]}])"));

  // documents prints the same messages, adds a refusal line, exits 2 and does not create the out
  // folder.
  const auto documents = run_tool_without_colour(documents_arguments("crew.txt", "out"), author.path());
  EXPECT_EQ(documents.status, 2);
  EXPECT_EQ(documents.error_text, told +
                                      "scenario_tool: no crew document written: the sources or the crew sheet hold an "
                                      "error (1 error, 1 warning)\n");
  EXPECT_FALSE(fs::exists(author.path() / "out"));
}

// Without a crew sheet the sources alone give the papers; a build error in
// them gives none, and the papers written before stay as they were.
TEST(DocumentsCommand, TheSourcesAloneGiveThePapersUnlessTheyHoldAnError) {
  const testing::TempFolder author;
  ASSERT_EQ(run_tool_without_colour({"init", "."}, author.path()).status, 0);
  // With no crew sheet, the three papers are written to out, which the run creates.
  const auto written = run_tool_without_colour(documents_arguments("", "out"), author.path());
  ASSERT_EQ(written.status, 0) << written.error_text;
  // Without a region the notes begin with the line they tell of.
  EXPECT_EQ(files_in(author.path() / "out"), kDocuments);
  const std::string notes = testing::read_file(author.path() / "out" / kDocuments[0]);
  // The 32 bytes are the 30-character line name followed by its CRLF.
  EXPECT_EQ(notes.substr(0, 32), "Linea Valdorena C.le-Morlavesa\r\n");
  std::vector<std::string> before;
  for (const std::string& name : kDocuments) before.push_back(testing::read_file(author.path() / "out" / name));

  std::string train = testing::read_file(author.path() / "train.txt");
  const size_t at = train.find("stazione,    2950");
  ASSERT_NE(at, std::string::npos);
  // Both texts are 17 characters long, so the rest of the train source keeps its place. 2975 is
  // not a multiple of 50, which gives error 8.
  train.replace(at, 17, "stazione,    2975");  // error 8: off the 50 m cells
  testing::write_file(author.path() / "train.txt", train);
  const auto refused = run_tool_without_colour(documents_arguments("", "out"), author.path());
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.error_text.find("error 8: station position not a multiple of 50"), std::string::npos)
      << refused.error_text;
  for (size_t i = 0; i < kDocuments.size(); ++i) {
    // The refused run leaves each earlier paper exactly as it was, byte for byte.
    EXPECT_TRUE(testing::read_file(author.path() / "out" / kDocuments[i]) == before[i]) << kDocuments[i];
  }
}

TEST(DocumentsCommand, RefusesToWriteOverASource) {
  const testing::TempFolder author;
  ASSERT_EQ(run_tool_without_colour({"init", "."}, author.path()).status, 0);
  // The crew sheet now bears the notes paper's name, and out is the author folder, so writing the
  // notes would overwrite the sheet; the tool exits 1.
  fs::rename(author.path() / "crew.txt", author.path() / kDocuments[0]);
  const auto refused = run_tool_without_colour(documents_arguments(kDocuments[0], "."), author.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.error_text,
            "scenario_tool: ./" + kDocuments[0] + " is one of your source files; the crew document would replace it\n");
  // Only the three sources remain, so no paper was written. In byte order the uppercase V of the
  // renamed sheet sorts before line.txt and train.txt.
  EXPECT_EQ(files_in(author.path()), (std::vector<std::string>{kDocuments[0], "line.txt", "train.txt"}));
}

}  // namespace
}  // namespace scenario
