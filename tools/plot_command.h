#pragma once

// `scenario_tool plot`: the route sheet of a compiled scenario as SVG, PNG or PDF.

#include <string>
#include <vector>

#include "tools/tool_command.h"

namespace scenario {

// plot's exit statuses; a call it cannot carry out writes no sheet either.
inline constexpr int kPlotWritten = 0;
inline constexpr int kPlotNotWritten = 1;
inline constexpr int kPlotUnreadable = 2;

struct PlotRequest {
  std::vector<std::string> paths;  // a folder, or the compiled files themselves
  std::string output;              // .svg, .png or .pdf
};

// Writes the sheet; gives kPlotWritten, kPlotNotWritten when the sheet cannot
// be written, or kPlotUnreadable when the compiled files cannot be found or read.
int run_plot(const PlotRequest& request);

// Adds the subcommand (in a build without a drawing library, one that says
// so and gives kPlotNotWritten); running it sets `status`.
ToolCommand add_plot_command(CLI::App& app, int& status);

}  // namespace scenario
