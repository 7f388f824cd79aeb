#pragma once

// `scenario_tool compile`: an author's own line and train sources compiled
// exactly as the builder compiles its built-in ones.

#include <string>
#include <vector>

#include "compiler/diagnostic_codes.h"

#include "compiler/timetable.h"
#include "tools/tool_command.h"

namespace scenario {

// compile's exit statuses; a call it cannot carry out compiles nothing either.
inline constexpr int kCompiledCleanly = 0;
inline constexpr int kNothingCompiled = 1;
inline constexpr int kCompiledWithBuildError = 2;

struct CompileRequest {
  std::string line_source;    // any path
  std::string train_source;   // any path
  std::string scenario_name;  // UTF-8, as typed
  std::string train_number;   // UTF-8, as typed
  std::string output_folder;
  bool plan = true;
  bool json = false;  // the diagnostics as one JSON array on standard output
  // After a build error, write the files all the same, as the builder does;
  // otherwise nothing is written and earlier files stay as they were.
  bool write_on_error = false;
  TrainModel train;  // what the timetable's running times are worked out for
  std::vector<Warning> turned_off;  // warnings left out, as if never told
};

// Gives kCompiledCleanly, kCompiledWithBuildError (files written only with
// `write_on_error`), or kNothingCompiled after a fatal report, without cells,
// or when a file could not be read or written. Diagnostics and messages go to
// standard error (the diagnostics to standard output with `json`); after the
// compile, one summary line naming the build error, if any, that the compiled
// files keep. The author's files are never changed.
int run_compile(const CompileRequest& request);

// Adds the subcommand; running it sets `status`.
ToolCommand add_compile_command(CLI::App& app, int& status);

}  // namespace scenario
