#pragma once

// `scenario_tool import`: a real line (an OSM extract or a GPS track, heights
// from elevation rasters or the track's own) written as a line source, and on
// request a train source skeleton, that compile cleanly. Linux only: Debian
// has no MinGW-w64 builds of the geodata libraries, and the Windows tool says so.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/tool_command.h"

namespace scenario {

// import's exit statuses; a call it cannot carry out writes nothing either.
inline constexpr int kImportWritten = 0;
inline constexpr int kImportNotWritten = 1;
inline constexpr int kImportRefusedByCompile = 2;

struct ImportRequest {
  std::string osm;  // an .osm, .osm.gz, .osm.bz2 or .osm.pbf extract
  std::string from_station;
  std::string to_station;
  std::optional<int64_t> relation;
  std::vector<int64_t> ways;
  std::string gpx;
  std::vector<std::string> dem;
  std::optional<double> km_start;  // kilometres
  std::string km_direction = "up";
  bool reverse = false;
  std::string name;
  int32_t min_gradient_length_m = 200;
  std::string line_output;
  std::string train_output;
  std::string map_output;  // an SVG of the input geometry, when asked for
  bool report = false;
  bool force = false;
  std::string program;  // the tool as it was started, for the printed command
};

// Gives kImportWritten (warnings allowed); kImportNotWritten: an input that
// cannot be read, no line found, a line the format cannot hold, or an output
// already there without --force; kImportRefusedByCompile: written, but the
// compile refuses what was written (a fault of the import: the sources are
// left for the author to see).
int run_import(const ImportRequest& request);

// Adds the subcommand (in a build without the geodata libraries, one that says
// so and gives kImportNotWritten); running it sets `status`.
ToolCommand add_import_command(CLI::App& app, int& status);

}  // namespace scenario
