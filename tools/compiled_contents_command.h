#pragma once

// `scenario_tool inspect`: a compiled scenario shown by meaning, as text or
// as one JSON object.

#include <string>
#include <vector>

#include "tools/tool_command.h"

namespace scenario {

// inspect's exit statuses; a call it cannot carry out ends with 1.
inline constexpr int kInspectShown = 0;
inline constexpr int kInspectCannotRun = 1;
inline constexpr int kInspectUnreadable = 2;

struct InspectRequest {
  std::vector<std::string> paths;  // a folder, or the compiled files themselves
  bool json = false;
};

// Prints the report on standard output; gives kInspectShown, or
// kInspectUnreadable when the files cannot be found or read (the message, on
// standard error, names the file).
int run_inspect(const InspectRequest& request);

// Adds the subcommand; running it sets `status`.
ToolCommand add_compiled_contents_command(CLI::App& app, int& status);

}  // namespace scenario
