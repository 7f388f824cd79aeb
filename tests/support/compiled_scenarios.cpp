/*
 * Makes compiled scenarios for tests by running the scenario tool binary at SCENARIO_TOOL_PATH, as
 * an author would. compile_sources writes the line and train texts into a temporary folder, runs
 * `compile` on them and returns the output folder. compile_built_in feeds it the rendered built-in
 * sources.
 */
#include "support/compiled_scenarios.h"

#include <gtest/gtest.h>

#include "source/built_in/line_data.h"
#include "source/built_in/train_data.h"
#include "source/text_writer.h"

namespace scenario::testing {

namespace fs = std::filesystem;

// The tool runs in the test process's current working directory, not in a temporary folder.
ProgramRun run_tool(const std::vector<std::string>& arguments) {
  return run_program(SCENARIO_TOOL_PATH, arguments, fs::current_path().string());
}

ProgramRun run_tool(const std::vector<std::string>& arguments, const fs::path& folder) {
  return run_program(SCENARIO_TOOL_PATH, arguments, folder.string());
}

fs::path compile_sources(const TempFolder& folder, const std::string& line, const std::string& train,
                         const std::string& name, const std::string& number, const std::vector<std::string>& extra) {
  const fs::path line_file = folder.path() / "line.txt";
  const fs::path train_file = folder.path() / "train.txt";
  const fs::path out = folder.path() / "out";
  write_file(line_file, line);
  write_file(train_file, train);
  std::vector<std::string> arguments = {"compile",   "--line", line_file.string(), "--train", train_file.string(),
                                        "--name",    name,     "--train-number",   number,    "--out",
                                        out.string()};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  // All paths passed are absolute under `folder`, so running in the current directory still writes
  // only into `folder`.
  const ProgramRun run = run_tool(arguments);
  // EXPECT_EQ records the failure with the tool's standard error. The throw then stops the caller
  // from going on with an output folder that was never made.
  EXPECT_EQ(run.status, 0) << run.error_text;
  if (run.status != 0) throw std::runtime_error("the sources did not compile cleanly: " + run.error_text);
  return out;
}

fs::path compile_built_in(const TempFolder& folder, const std::vector<std::string>& extra) {
  // The name and number combine as name_number, which gives the kBuiltInCells and kBuiltInTable
  // file names declared in the header.
  return compile_sources(folder, render_text_file(line_source_lines()), render_text_file(train_source_lines()),
                         "ValdorenaC_Morlavesa", "4721", extra);
}

}  // namespace scenario::testing
