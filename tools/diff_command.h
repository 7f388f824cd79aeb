#pragma once

// `scenario_tool diff`: two compiled scenarios compared field by field.

#include <cstddef>
#include <string>

#include "tools/tool_command.h"

namespace scenario {

// diff's exit statuses. 1 means "they differ" to its callers, so a call it
// cannot carry out ends with 2, as an unreadable file does.
inline constexpr int kDiffEqual = 0;
inline constexpr int kDiffDiffers = 1;
inline constexpr int kDiffUnreadable = 2;

struct DiffRequest {
  std::string first;   // a folder or a compiled file
  std::string second;  // the same kind as `first`
  size_t limit = 200;  // differences shown at most; 0 shows all
};

// Prints one line per differing field on standard output; gives kDiffEqual,
// kDiffDiffers, or kDiffUnreadable when a file cannot be read.
int run_diff(const DiffRequest& request);

// Adds the subcommand; running it sets `status`.
ToolCommand add_diff_command(CLI::App& app, int& status);

}  // namespace scenario
