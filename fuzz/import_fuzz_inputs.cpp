/*
 * Feeds fuzz bytes to the GPX or OSM reader, imports whatever track they yield with fixed
 * settings, and compiles the line and train sources the import wrote. A reader's refusal of bad
 * input is not a finding. Only three cases return a failure text: a GPX failure with no line
 * number, a route choice that gives neither a track nor any message, or a written line that does
 * not compile cleanly.
 */
#include "fuzz/import_fuzz_inputs.h"

#include "compiler/compile.h"
#include "import/gpx_reader.h"
#include "import/line_import.h"
#include "import/osm_reader.h"
#include "import/railway_route.h"

namespace scenario::fuzzing {
namespace {

using namespace scenario::import;

// Whatever the import writes must compile without a build error.
std::string compile_what_was_written(const ImportedLine& line) {
  // An import that wrote nothing has nothing to compile, so it passes.
  if (!line.written) return {};
  std::vector<Diagnostic> diagnostics;
  const Compilation compilation = compile_sources(SourceTexts{{line.line_source, {}}, {line.train_source, {}}},
                                                  ascii_identity("Fuzz", "1"), true, &diagnostics);
  if (compilation.status != CompileStatus::compiled) {
    return std::string(compilation.status == CompileStatus::fatal_report ? "the imported line stops with a fatal report"
                                                                         : "the imported line compiles to nothing") +
           ":\n" + line.line_source + "\n" + line.train_source;
  }
  if (compilation.error.is_set()) {
    return "the imported line compiles with build error " + std::to_string(compilation.error.number()) + ":\n" +
           line.line_source + "\n" + line.train_source;
  }
  // A compile with no build error still fails if any collected diagnostic has error severity;
  // warnings pass.
  for (const Diagnostic& d : diagnostics) {
    if (d.severity == Severity::error) return "the imported line draws an error: " + d.message;
  }
  return {};
}

ImportSettings fuzz_settings() {
  ImportSettings settings;
  settings.train = true;
  settings.km_start_m = 1000;
  return settings;
}

}  // namespace

std::string import_gpx(std::string_view bytes) {
  const GpxReading reading = read_gpx(bytes);
  if (reading.failure) {
    // A refusal that points at a line numbered from 1 is an expected outcome. A line below 1 means
    // the reader failed without saying where.
    if (reading.failure->line < 1) return "a GPX failure without a line";
    return {};
  }
  TrackInput track;
  track.kind = TrackKind::recorded;
  track.points = reading.points;
  track.origin = "fuzz";
  return compile_what_was_written(import_line(track, nullptr, fuzz_settings()));
}

std::string import_osm_route(std::string_view bytes) {
  if (bytes.empty()) return {};
  // The first byte only picks the choice, modulo 3, and is dropped before the XML is read. For
  // example, byte 4 gives 1, a choice by relation.
  const auto how = static_cast<unsigned char>(bytes.front()) % 3;
  bytes.remove_prefix(1);
  const OsmReading reading = read_osm(bytes, "osm");
  if (reading.failure) return {};
  RouteChoice choice;
  // If the picked choice lacks what it needs (fewer than two stations, or no relation), control
  // falls to the last branch, which uses all ways.
  if (how == 0 && reading.data.stations.size() >= 2) {
    choice.from_station = reading.data.stations[0].name;
    choice.to_station = reading.data.stations[1].name;
  } else if (how == 1 && !reading.data.relations.empty()) {
    choice.relation = reading.data.relations.front().id;
  } else {
    for (const OsmWay& way : reading.data.ways) choice.ways.push_back(way.id);
    if (choice.ways.empty()) return {};
  }
  const ChosenRoute route = choose_route(reading.data, choice, "fuzz.osm");
  // A route refused with a message is fine. One refused silently is a finding.
  if (!route.track) return route.messages.empty() ? "no line and no word why" : std::string();
  return compile_what_was_written(import_line(*route.track, nullptr, fuzz_settings()));
}

}  // namespace scenario::fuzzing
