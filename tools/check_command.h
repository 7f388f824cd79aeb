#pragma once

// `scenario_tool check`: both sources read exactly as the compile reads them,
// and the crew sheet when one is given, every diagnostic told, nothing written.

#include <string>
#include <vector>

#include "compiler/diagnostic_codes.h"

#include "compiler/timetable.h"
#include "tools/tool_command.h"

namespace scenario {

// check's exit statuses; a call it cannot carry out ends as a check that could not run.
inline constexpr int kCheckPassed = 0;
inline constexpr int kCheckCannotRun = 1;
inline constexpr int kCheckFoundErrors = 2;

struct CheckRequest {
  std::string line_source;
  std::string train_source;
  std::string crew_sheet;  // none when empty
  bool plan = true;
  bool strict = false;  // warnings count as errors
  std::string format = "text";  // "text", "json" or "sarif"
  bool timetable = false;       // the timetable's runs as a table on standard output
  TrainModel train;             // what the timetable's running times are worked out for
  std::vector<Warning> turned_off;  // warnings left out, as if never told
};

// Gives kCheckPassed when there is no build error nor crew sheet error
// (warnings allowed, unless `strict`), kCheckFoundErrors with one (or, with
// `strict`, a warning), and
// kCheckCannotRun when a source could not be read.
int run_check(const CheckRequest& request);

// Adds the subcommand; running it sets `status`.
ToolCommand add_check_command(CLI::App& app, int& status);

}  // namespace scenario
