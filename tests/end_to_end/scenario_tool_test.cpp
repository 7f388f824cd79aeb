// The author tool as a whole: its version, and the status of a call that
// cannot be carried out, which is the named command's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

TEST(ScenarioTool, ReportsItsVersion) {
  const auto run = testing::run_program(SCENARIO_TOOL_PATH, {"--version"}, fs::current_path().string());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output_text, std::string("scenario_tool ") + SCENARIO_VERSION + "\n");
}

// 1 means "they differ" to diff's callers, so diff's calls that cannot be
// carried out end with 2; every other command's, and the tool's own, with 1.
TEST(ScenarioTool, ACallThatCannotBeCarriedOutEndsWithTheNamedCommandsStatus) {
  const testing::TempFolder folder;
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* said;
  };
  const Case cases[] = {
      {{}, 1, "A subcommand is required"},
      {{"tidy"}, 1, "A subcommand is required"},
      {{"--verbose", "diff", "a", "b"}, 1, "not expected: --verbose"},
      {{"--verbose", "inspect", "a"}, 1, "not expected: --verbose"},
      {{"diff"}, 2, "A is required"},
      {{"diff", "a"}, 2, "B is required"},
      {{"diff", "--verbose", "a", "b"}, 2, "not expected: --verbose"},
      {{"diff", "a", "b", "c"}, 2, "not expected: c"},
      {{"inspect"}, 1, "PATH is required"},
      {{"inspect", "--verbose", "a"}, 1, "not expected: --verbose"},
      {{"plot", "a"}, 1, "--output is required"},
      {{"init"}, 1, "DIR is required"},
      {{"compile"}, 1, "--line is required"},
      {{"check", "--line", "missing.txt", "--train", "missing.txt"}, 1, "missing.txt"},
  };
  for (const Case& c : cases) {
    std::string call;
    for (const std::string& argument : c.arguments) call += " " + argument;
    SCOPED_TRACE("scenario_tool" + call);
    const auto run = testing::run_program(SCENARIO_TOOL_PATH, c.arguments, folder.path().string());
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.error_text.find(c.said), std::string::npos) << run.error_text;
    EXPECT_EQ(run.output_text, "");
  }
  EXPECT_TRUE(fs::is_empty(folder.path())) << "a call that cannot be carried out wrote something";
}

}  // namespace
}  // namespace scenario
