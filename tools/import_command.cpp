/*
 * Implements the import subcommand. It reads a line from either an OSM extract or a GPS track,
 * plus optional elevation rasters, and passes the track to import_line. It then writes the line
 * source and, on request, a train source skeleton and an SVG map. run_import rejects bad
 * combinations of options and existing outputs before reading anything. read_track picks the
 * input, and every reader's messages go into one list that tell prints at once. After writing,
 * compiles_cleanly compiles the new sources; a refusal gives kImportRefusedByCompile while leaving
 * the files written.
 */
#include "tools/import_command.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "compiler/compile.h"
#include "import/elevation_model.h"
#include "import/gpx_reader.h"
#include "import/input_map.h"
#include "import/line_import.h"
#include "import/osm_reader.h"
#include "import/railway_route.h"
#include "platform/native_file_store.h"
#include "tools/diagnostic_output.h"
#include "tools/utf8_paths.h"

namespace scenario {
namespace {

using import::ImportMessage;
using import::MessageLevel;

// Renders every message into one string and writes it to stderr with a single call.
void tell(const import::ImportMessages& messages) {
  std::string text;
  for (const ImportMessage& message : messages) text += import::render_message(message);
  std::fputs(text.c_str(), stderr);
}

bool has_error(const import::ImportMessages& messages) {
  for (const ImportMessage& message : messages) {
    if (message.level == MessageLevel::error) return true;
  }
  return false;
}

// The last path component as UTF-8, e.g. "data/route.gpx" gives "route.gpx".
std::string file_name_of(const std::string& path) { return utf8_text(utf8_path(path).filename()); }

// A non-empty word made only of the listed characters is returned as is. Anything else is wrapped
// in single quotes, with each ' written as '\'' (close, escaped quote, reopen), so "my line"
// becomes 'my line' and "it's" becomes 'it'\''s'. An empty word becomes ''.
std::string shell_word(const std::string& word) {
  if (!word.empty() &&
      word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@%+=:,./_-") ==
          std::string::npos) {
    return word;
  }
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The line as the chosen input gives it; none after an error, told in `messages`.
std::optional<import::TrackInput> read_track(FileStore& files, const ImportRequest& request,
                                             import::ImportMessages& messages) {
  // A GPX path takes this branch; run_import has already made sure exactly one of --gpx and --osm
  // is given.
  if (!request.gpx.empty()) {
    const import::GpxReading reading = import::read_gpx(files.read(request.gpx, kAnySize));
    if (reading.failure) {
      messages.push_back({MessageLevel::error,
                          request.gpx,
                          reading.failure->line,
                          reading.failure->column,
                          reading.failure->what,
                          {}});
      return std::nullopt;
    }
    // Joined segments only warn; for example, two segment starts give "3 segments are joined in
    // file order into one line".
    if (!reading.segment_starts.empty()) {
      messages.push_back(
          {MessageLevel::warning,
           request.gpx,
           {},
           {},
           std::to_string(reading.segment_starts.size() + 1) + " segments are joined in file order into one line",
           {}});
    }
    import::TrackInput track;
    track.kind = import::TrackKind::recorded;
    track.points = reading.points;
    track.origin = "the GPS track " + file_name_of(request.gpx);
    return track;
  }
  // libosmium reads the extract from its file: see read_osm_file.
  const import::OsmReading reading =
      import::read_osm_file(utf8_text(utf8_path(request.osm)), import::osm_format_of(request.osm), request.ways);
  // The reader's failure position becomes an error message, and nothing is chosen from a file that
  // did not read.
  if (reading.failure) {
    messages.push_back(
        {MessageLevel::error, request.osm, reading.failure->line, reading.failure->column, reading.failure->what, {}});
    return std::nullopt;
  }
  import::RouteChoice choice{request.from_station, request.to_station, request.relation, request.ways};
  import::ChosenRoute chosen = import::choose_route(reading.data, choice, request.osm);
  // The chooser's messages are kept whether or not it found a track.
  messages.insert(messages.end(), chosen.messages.begin(), chosen.messages.end());
  // For example, the origin gains " in extract.osm.pbf".
  if (chosen.track) chosen.track->origin += " in " + file_name_of(request.osm);
  return std::move(chosen.track);
}

// The written sources compiled as `compile` would: an import that writes a
// source the compile refuses is at fault, and says so.
bool compiles_cleanly(const import::ImportedLine& line, const ImportRequest& request) {
  // Without a skeleton, the line is checked with the smallest train that reads.
  const std::string train = !line.train_source.empty()
                                ? line.train_source
                                : std::string(
                                      "[generale]\r\n[aderenze]\r\naderenza,   0,    100\r\n[vel_limite]\r\n"
                                      "velocita,   0,    80\r\n[fine]\r\n");
  std::vector<Diagnostic> diagnostics;
  // The fixed identity "import", "0" is used only for this check; with_plan is true, as for
  // `documents`.
  const Compilation compilation = compile_sources(SourceTexts{{line.line_source, {}}, {train, {}}},
                                                  ascii_identity("import", "0"), true, &diagnostics);
  // Clean needs a finished compile, no error set, and no diagnostic of error severity.
  bool clean = compilation.status == CompileStatus::compiled && !compilation.error.is_set();
  for (const Diagnostic& d : diagnostics) clean = clean && d.severity != Severity::error;
  if (!clean) {
    // Diagnostics are printed against the output paths; with no --train, the label "train" names
    // the train text.
    AuthorSources sources;
    sources.line_path = request.line_output;
    sources.train_path = request.train_output.empty() ? "train" : request.train_output;
    sources.line_text = line.line_source;
    sources.train_text = train;
    print_diagnostics(diagnostics, sources);
  }
  return clean;
}

}  // namespace

int run_import(const ImportRequest& request) {
  // Both set, or neither set, is rejected.
  if (request.osm.empty() == request.gpx.empty()) {
    complain("give the line as --osm FILE or as --gpx FILE, one of the two");
    return kImportNotWritten;
  }
  const bool by_stations = !request.from_station.empty() || !request.to_station.empty();
  // Counts the ways of choosing a line: a station pair, a relation, or way ids. --osm needs
  // exactly one, and --gpx none.
  const int choices = (by_stations ? 1 : 0) + (request.relation ? 1 : 0) + (request.ways.empty() ? 0 : 1);
  if (!request.osm.empty() && choices != 1) {
    complain("with --osm, choose the line one way: --from NAME --to NAME, --relation ID or --ways ID,...");
    return kImportNotWritten;
  }
  // Catches --from without --to, and the reverse.
  if (by_stations && (request.from_station.empty() || request.to_station.empty())) {
    complain("--from and --to go together: the line runs between two stations");
    return kImportNotWritten;
  }
  if (!request.gpx.empty() && choices != 0) {
    complain("--from, --to, --relation and --ways choose a line in an OSM extract; a GPS track is the line itself");
    return kImportNotWritten;
  }
  if (request.km_direction != "up" && request.km_direction != "down") {
    complain("--km-direction is up or down, not \"" + request.km_direction + "\"");
    return kImportNotWritten;
  }
  // Without --force, any existing output stops the run before any input is read. The error_code
  // overload makes a path that cannot be checked count as absent.
  if (!request.force) {
    for (const std::string& output : {request.line_output, request.train_output, request.map_output}) {
      std::error_code error;
      if (!output.empty() && std::filesystem::exists(utf8_path(output), error)) {
        complain(output + " is already there; nothing written: choose another name, or add --force to replace it");
        return kImportNotWritten;
      }
    }
  }

  NativeFileStore files;
  try {
    import::ImportMessages messages;
    std::optional<import::TrackInput> track = read_track(files, request, messages);
    if (!track) {
      tell(messages);
      return kImportNotWritten;
    }
    // Left null without --dem; import_line then receives a null model.
    std::unique_ptr<import::ElevationModel> elevations;
    if (!request.dem.empty()) {
      std::vector<import::RasterInput> rasters;
      for (const std::string& path : request.dem) rasters.push_back({file_name_of(path), files.read(path, kAnySize)});
      std::optional<import::RasterFailure> failure;
      elevations = import::ElevationModel::open(std::move(rasters), failure);
      if (!elevations) {
        // The raster's name and the reason it could not be opened are told along with any earlier
        // messages.
        messages.push_back({MessageLevel::error, failure->name, {}, {}, failure->what, {}});
        tell(messages);
        return kImportNotWritten;
      }
    }
    import::ImportSettings settings;
    // Kilometres become whole metres, rounded; for example, 58.95 gives 58950.
    if (request.km_start) settings.km_start_m = std::llround(*request.km_start * 1000);
    settings.km_down = request.km_direction == "down";
    settings.reverse = request.reverse;
    settings.name = request.name;
    settings.min_gradient_length_m = request.min_gradient_length_m;
    settings.train = !request.train_output.empty();
    settings.track_input = request.gpx.empty() ? request.osm : request.gpx;
    // Only the first raster is named as the elevation input.
    settings.elevation_input = request.dem.empty() ? std::string() : request.dem.front();
    const import::ImportedLine line = import::import_line(*track, elevations.get(), settings);
    messages.insert(messages.end(), line.messages.begin(), line.messages.end());
    tell(messages);
    // Nothing is written when import_line wrote nothing or any message, from any stage, is an
    // error.
    if (!line.written || has_error(messages)) return kImportNotWritten;

    // The line source, the train skeleton and the map are replaced one by one, not together.
    files.replace(request.line_output, line.line_source);
    if (!request.train_output.empty()) files.replace(request.train_output, line.train_source);
    if (!request.map_output.empty()) {
      files.replace(
          request.map_output,
          import::input_map_svg(line, request.name.empty() ? file_name_of(settings.track_input) : request.name));
    }
    if (request.report) std::fputs(import::summary_text(line).c_str(), stdout);
    // Checked after writing, so a refused import leaves its files on disk and ends with status 2.
    if (!compiles_cleanly(line, request)) {
      complain("the sources were written, but the compile refuses them: a fault of the import");
      return kImportRefusedByCompile;
    }
    std::printf("Wrote %s%s: %d m, %zu curves in %zu records, %zu gradient records, %zu tunnels, %zu stations.\n",
                request.line_output.c_str(),
                request.train_output.empty() ? "" : (" and " + request.train_output).c_str(), line.summary.length_m,
                line.summary.curves, line.summary.curve_records, line.summary.gradient_records, line.summary.tunnels,
                line.summary.stations);
    // The suggested command uses train number 1, name "Imported" when none was given, and the line
    // output's folder, or "." for a bare file name; every argument passes through shell_word.
    if (!request.train_output.empty()) {
      const std::string name = request.name.empty() ? "Imported" : request.name;
      std::printf("Compile them with:\n  %s compile --line %s --train %s --name %s --train-number 1 --out %s\n",
                  shell_word(request.program).c_str(), shell_word(request.line_output).c_str(),
                  shell_word(request.train_output).c_str(), shell_word(name).c_str(),
                  shell_word(utf8_text(utf8_path(request.line_output).parent_path().empty()
                                           ? std::filesystem::path(".")
                                           : utf8_path(request.line_output).parent_path()))
                      .c_str());
    }
    return kImportWritten;
  } catch (const FileError& e) {
    complain(e.what());
    return kImportNotWritten;
  }
}

ToolCommand add_import_command(CLI::App& app, int& status) {
  auto request = std::make_shared<ImportRequest>();
  CLI::App* command =
      app.add_subcommand("import", "write a line source (and a train source skeleton) from OSM or GPS data");
  command->footer(
      "Reads the line from an OSM extract (--osm, chosen by --from/--to stations, --relation or --ways) or a\n"
      "GPS track (--gpx), its heights from elevation rasters (--dem, any format and reference system GDAL\n"
      "reads, tiles mosaicked) or the track's <ele>, and writes a line source whose curves, gradients and\n"
      "tunnels follow the real line as closely as the format allows, with comments that say where each\n"
      "curve came from; with --train, a train source skeleton: stations, line speeds, plain defaults.\n"
      "What the data cannot give is told as warnings. Exit status: 0 written; 1 nothing written (an input\n"
      "that cannot be read, no line found, a line the format cannot hold, an output already there);\n"
      "2 written, but the compile refuses it (a fault of the import).");
  command->add_option("--osm", request->osm, "an OSM extract: .osm, .osm.gz, .osm.bz2 or .osm.pbf")
      ->check(existing_file());
  command->add_option("--from", request->from_station, "with --osm: the station the line starts at (its name)");
  command->add_option("--to", request->to_station, "with --osm: the station the line ends at");
  command->add_option("--relation", request->relation, "with --osm: a route relation whose ways are the line");
  // Comma-separated, so "--ways 11,12,13" gives three ids in route order.
  command->add_option("--ways", request->ways, "with --osm: the ways of the line, by id, in route order")
      ->delimiter(',');
  command->add_option("--gpx", request->gpx, "a GPS track (trk/trkseg/trkpt or rte/rtept)")->check(existing_file());
  command->add_option("--dem", request->dem, "elevation rasters (GeoTIFF, SRTM .hgt or .hgt.zip, ASCII grids...)")
      ->check(existing_file());
  command->add_option("--km-start", request->km_start, "the kilometre reading at route metre 0, in km (e.g. 58.95)");
  command->add_option("--km-direction", request->km_direction, "up: the reading grows along the route; down: it falls")
      ->default_str("up");
  command->add_flag("--reverse", request->reverse, "run the line from its last point to its first");
  command->add_option("--name", request->name, "the line's name, for the sources' heading comment");
  command
      ->add_option("--min-gradient-length", request->min_gradient_length_m,
                   "the shortest gradient section, in metres (default 200)")
      ->check(CLI::Range(50, 100000));
  command->add_option("--line", request->line_output, "the line source to write")->required();
  command->add_option("--train", request->train_output, "the train source skeleton to write");
  command->add_option("--map", request->map_output, "an SVG map of the line as the input gives it");
  command->add_flag("--report", request->report,
                    "print a summary: length, curves and the smallest radius, steepest gradient, tunnels, stations");
  command->add_flag("--force", request->force, "replace output files that are already there");
  // The app's name is read when the command runs, so the printed compile command names the tool.
  command->callback([request, &app, &status] {
    request->program = app.get_name();
    status = run_import(*request);
  });
  return {command, kImportNotWritten};
}

}  // namespace scenario
