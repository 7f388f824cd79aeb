// `scenario_tool plot` in a build without cairo (the Windows tool: Debian has
// no cairo for MinGW-w64).

#include "tools/plot_command.h"
#include "tools/unavailable_command.h"

namespace scenario {

ToolCommand add_plot_command(CLI::App& app, int& status) {
  return add_unavailable_command(
      app, status,
      {"plot", "not in this build: draws a compiled scenario's route sheet",
       "This build of scenario_tool has no drawing library, so it cannot draw route sheets. The Linux\n"
       "scenario_tool draws them from the same compiled files. Exit status: 1.",
       "scenario_tool: plot is not in this build, which has no drawing library; the Linux scenario_tool "
       "draws route sheets from the same compiled files",
       kPlotNotWritten});
}

}  // namespace scenario
