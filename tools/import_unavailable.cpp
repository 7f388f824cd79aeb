// `scenario_tool import` in a build without the geodata libraries (the Windows
// tool: Debian has no MinGW-w64 builds of libosmium, GDAL or GeographicLib).
// The command is there, so that the author learns why there is no import.

#include <CLI/CLI.hpp>
#include <cstdio>

#include "tools/import_command.h"

namespace scenario {

ToolCommand add_import_command(CLI::App& app, int& status) {
  CLI::App* command = app.add_subcommand("import", "not in this build: writes a line source from OSM or GPS data");
  command->footer(
      "This build of scenario_tool has no geodata libraries (OSM, GPX, elevation rasters), so it cannot import\n"
      "lines. The Linux scenario_tool imports them, and the sources it writes compile here. Exit status: 1.");
  command->allow_extras();
  command->callback([&status] {
    std::fprintf(stderr,
                 "scenario_tool: import is not in this build, which has no geodata libraries; the Linux scenario_tool "
                 "imports lines, and the sources it writes compile here\n");
    status = kImportNotWritten;
  });
  return {command, kImportNotWritten};
}

}  // namespace scenario
