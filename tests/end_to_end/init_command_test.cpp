// `scenario_tool init`: the builder's own sources as an author's starting
// point, and the command it prints, run as printed, compiling them into the
// builder's very files.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "source/built_in/crew_data.h"
#include "source/built_in/line_data.h"
#include "source/built_in/train_data.h"
#include "source/text_writer.h"
#include "support/builder_runs.h"
#include "support/compiled_scenarios.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

using testing::run_tool;

// The command init prints: its last line, without the indent.
std::string printed_command(const std::string& output) {
  // A copy, so that trailing newlines can be stripped before the last line is found.
  std::string text = output;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // When the text has no newline, rfind returns npos; adding 1 wraps it to 0, so the whole text is
  // taken as the last line.
  std::string line = text.substr(text.rfind('\n') + 1);
  return line.substr(line.find_first_not_of(' '));
}

// The builder is run first, so its files become the byte-for-byte reference for what the printed
// command compiles.
TEST(InitCommand, ThePrintedCommandCompilesTheSourcesIntoTheBuildersFiles) {
  const testing::BuildOutcome builder = testing::build_in_empty_folder(SCENARIO_BUILDER_PATH, testing::kWithoutDesktop);
  ASSERT_EQ(builder.status, 0) << builder.standard_error;

  const testing::TempFolder author;
  // A folder that is not there yet, with a blank and a quote that the printed command must keep.
  const std::string folder = "scenarios/Valdorena's line";
  // The nested folder does not exist yet, so init must create both levels.
  const auto init = run_tool({"init", folder}, author.path());
  ASSERT_EQ(init.status, 0) << init.error_text;
  EXPECT_EQ(init.error_text, "");
  const fs::path written = author.path() / folder;
  EXPECT_EQ(testing::read_file(written / "line.txt"), render_text_file(line_source_lines()));
  EXPECT_EQ(testing::read_file(written / "train.txt"), render_text_file(train_source_lines()));
  EXPECT_EQ(testing::read_file(written / "crew.txt"), render_text_file(crew_sheet_lines()));

  const std::string command = printed_command(init.output_text);
  // The command runs through /bin/sh from the author's folder, so the quote in "Valdorena's" must
  // be escaped in the printed text for the shell to read the path intact.
  const auto compile = testing::run_program("/bin/sh", {"-c", command}, author.path().string());
  ASSERT_EQ(compile.status, 0) << command << "\n" << compile.error_text;
  const std::set<std::string> compiled = {"ValdorenaC_Morlavesa_4721.dat", "ValdorenaC_Morlavesa_4721.sim",
                                          "ValdorenaC_Morlavesa_linea.dat"};
  for (const std::string& name : compiled) {
    EXPECT_TRUE(testing::read_file(written / name) == builder.files.at(name)) << name;
  }
  std::set<std::string> expected = compiled;
  expected.insert({"line.txt", "train.txt", "crew.txt"});
  // Exactly the three sources and three compiled files are present: nothing else was written.
  EXPECT_EQ(testing::names_in(written), expected);
}

TEST(InitCommand, WritesNothingOverAnAuthorsSourceUnlessForced) {
  // Each existing source is tried alone in a fresh folder, so any single one of the three is
  // enough to trigger the refusal.
  for (const std::string existing : {"line.txt", "train.txt", "crew.txt"}) {
    SCOPED_TRACE(existing);
    const testing::TempFolder author;
    testing::write_file(author.path() / existing, "my own work");

    const auto refused = run_tool({"init", "."}, author.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.error_text.find(existing), std::string::npos) << refused.error_text;
    EXPECT_EQ(refused.output_text, "");
    // Neither source is written: the one already there stays, the other does not appear.
    EXPECT_EQ(testing::read_file(author.path() / existing), "my own work");
    EXPECT_EQ(testing::names_in(author.path()), std::set<std::string>{existing});

    // With --force, "my own work" is overwritten and the two missing sources appear.
    const auto forced = run_tool({"init", "--force", "."}, author.path());
    EXPECT_EQ(forced.status, 0) << forced.error_text;
    EXPECT_EQ(testing::read_file(author.path() / "line.txt"), render_text_file(line_source_lines()));
    EXPECT_EQ(testing::read_file(author.path() / "train.txt"), render_text_file(train_source_lines()));
    EXPECT_EQ(testing::read_file(author.path() / "crew.txt"), render_text_file(crew_sheet_lines()));
  }
}

TEST(InitCommand, RefusesAFolderItCannotWriteInto) {
  const testing::TempFolder author;
  testing::write_file(author.path() / "a file", "");
  // These are a plain file, a path beneath a plain file, and an empty name; each must fail with
  // status 1, a message on standard error, and nothing on standard output.
  for (const std::string folder : {"a file", "a file/below", ""}) {
    SCOPED_TRACE(folder);
    const auto refused = run_tool({"init", folder}, author.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.error_text, "");
    EXPECT_EQ(refused.output_text, "");
  }
  // None of the three attempts left anything behind in the folder.
  EXPECT_EQ(testing::names_in(author.path()), std::set<std::string>{"a file"});
}

}  // namespace
}  // namespace scenario
