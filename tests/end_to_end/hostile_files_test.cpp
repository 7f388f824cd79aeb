// The author tool given what no author means to give it: a device, a named
// pipe, a folder or an outsize file where a source or a compiled file should
// be, a file where the output folder should be. Each is refused at once,
// named, with the command's documented status, and nothing is written.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "compiler/source_reading.h"
#include "source/built_in/line_data.h"
#include "source/text_writer.h"
#include "source/built_in/train_data.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

TEST(HostileFiles, EachIsRefusedWithinASecondAndNamed) {
  const testing::TempFolder folder;
  const std::string line = folder.file("line.txt");
  const std::string train = folder.file("train.txt");
  testing::write_file(line, render_text_file(line_source_lines()));
  testing::write_file(train, render_text_file(train_source_lines()));
  const std::string pipe = folder.file("pipe.txt");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string compiled_pipe = folder.file("pipe_1.sim");
  ASSERT_EQ(::mkfifo(compiled_pipe.c_str(), 0600), 0);
  const std::string sources = folder.file("sources");
  fs::create_directory(sources);
  // One byte more than the bound, held as a hole: nothing to read, only a size.
  const std::string outsize = folder.file("outsize.txt");
  testing::write_file(outsize, "");
  fs::resize_file(outsize, kLargestSourceBytes + 1);
  const std::string not_a_folder = folder.file("compiled");
  testing::write_file(not_a_folder, "an author's file");
  const std::string out = folder.file("out");

  const auto compile = [&](const std::string& line_source, const std::string& output) {
    return std::vector<std::string>{"compile", "--line", line_source, "--train", train, "--name", "A",
                                    "--train-number", "1", "--out", output};
  };
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int status;
    std::string said;
  };
  const Case cases[] = {
      {"an endless device as the line source",
       {"check", "--line", "/dev/zero", "--train", train},
       1,
       "scenario_tool: cannot read /dev/zero: a device, not a file\n"},
      {"a named pipe nobody writes to as the line source",
       {"check", "--line", pipe, "--train", train},
       1,
       "scenario_tool: cannot read " + pipe + ": a named pipe, not a file\n"},
      {"a named pipe as the train source of a compile",
       {"compile", "--line", line, "--train", pipe, "--name", "A", "--train-number", "1", "--out", out},
       1,
       "scenario_tool: cannot read " + pipe + ": a named pipe, not a file\n"},
      {"a folder as the line source",
       {"check", "--line", sources, "--train", train},
       1,
       "--line: File is actually a directory: " + sources + "\nRun with --help for more information.\n"},
      {"a line source larger than any scenario needs",
       compile(outsize, out),
       1,
       "scenario_tool: cannot read " + outsize + ": a file of " + std::to_string(kLargestSourceBytes + 1) +
           " bytes, larger than any scenario source needs (" + std::to_string(kLargestSourceBytes) +
           " bytes at most)\n"},
      {"a file as the output folder",
       compile(line, not_a_folder),
       1,
       "scenario_tool: the output folder " + not_a_folder + " is a file: name a folder, new or existing\n"},
      {"a device as the output folder",
       compile(line, "/dev/null"),
       1,
       "scenario_tool: the output folder /dev/null is not a folder: name a folder, new or existing\n"},
      {"a named pipe as a compiled table file",
       {"inspect", compiled_pipe},
       2,
       "scenario_tool: cannot read " + compiled_pipe + ": a named pipe, not a file\n"},
  };
  const std::string error_file = folder.file("stderr");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ChildProcess tool(SCENARIO_TOOL_PATH, c.arguments, error_file, {"NO_COLOR="});
    const std::optional<int> status = tool.wait_for(std::chrono::milliseconds(1000));
    if (!status) {
      ADD_FAILURE() << "still running after a second";
      tool.kill();
      continue;
    }
    EXPECT_EQ(*status, c.status);
    EXPECT_EQ(testing::read_file(error_file), c.said);
  }
  // Nothing was written, and the author's file that stood for a folder is as it was.
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(testing::read_file(not_a_folder), "an author's file");
  EXPECT_EQ(testing::names_in(folder.path()),
            (std::set<std::string>{"compiled", "line.txt", "outsize.txt", "pipe.txt", "pipe_1.sim", "sources",
                                   "stderr", "train.txt"}));
}

}  // namespace
}  // namespace scenario
