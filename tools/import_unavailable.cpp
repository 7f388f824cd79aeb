// `scenario_tool import` in a build without the geodata libraries (the Windows
// tool: Debian has no MinGW-w64 builds of libosmium, GDAL or GeographicLib).

#include "tools/import_command.h"
#include "tools/unavailable_command.h"

namespace scenario {

ToolCommand add_import_command(CLI::App& app, int& status) {
  return add_unavailable_command(
      app, status,
      {"import", "not in this build: writes a line source from OSM or GPS data",
       "This build of scenario_tool has no geodata libraries (OSM, GPX, elevation rasters), so it cannot import\n"
       "lines. The Linux scenario_tool imports them, and the sources it writes compile here. Exit status: 1.",
       "scenario_tool: import is not in this build, which has no geodata libraries; the Linux scenario_tool "
       "imports lines, and the sources it writes compile here",
       kImportNotWritten});
}

}  // namespace scenario
