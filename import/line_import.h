#pragma once

// The import itself: a line as points on the earth (from OSM or GPS), with
// heights from an elevation model or the points' own, becomes a line source
// (and on request a train source skeleton) that compiles cleanly and follows
// the real line as closely as the format's records allow.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/curve_fitting.h"
#include "import/gradient_fitting.h"
#include "import/import_messages.h"
#include "import/track_input.h"

namespace scenario::import {

class ElevationModel;

struct ImportSettings {
  std::optional<int64_t> km_start_m;  // the kilometre reading at route metre 0, in metres
  bool km_down = false;               // the reading falls along the route
  bool reverse = false;               // run the line from its last point to its first
  std::string name;                   // the line's name, for the sources' heading comment (UTF-8)
  int32_t min_gradient_length_m = 200;
  bool train = false;  // write the train source skeleton too
  // Names of the inputs, for the messages.
  std::string track_input;
  std::string elevation_input;
};

struct ImportSummary {
  int32_t length_m = 0;
  size_t curves = 0;  // pieces of the line written as curve records
  size_t curve_records = 0;
  std::optional<double> smallest_radius_m;
  size_t gradient_records = 0;
  int32_t steepest_per_mille = 0;
  size_t tunnels = 0;
  int32_t tunnel_length_m = 0;
  size_t stations = 0;
  std::string heights_from;  // "the elevation model", "the points' <ele>", "nowhere"
};

struct ImportedStation {
  std::string name;  // UTF-8
  GeoPoint place;    // where the map has it
  int32_t position_m = 0;
  double chainage_m = 0;  // where it projects onto the line, unrounded
  double off_line_m = 0;  // how far from the line it stands
};

struct Tunnel {
  double start_m = 0;
  double end_m = 0;
  std::string name;
};

struct ImportedLine {
  bool written = false;     // false: an error in the messages says why nothing was made
  std::string line_source;  // Windows-1252 text, CR LF
  std::string train_source;
  ImportMessages messages;
  ImportSummary summary;
  // What the sources were made from, for the tests and the map.
  std::vector<GeoPoint> track;     // the points in route order
  std::vector<bool> tunnel_after;  // whether the stretch after each point runs in a tunnel
  std::vector<double> heights_m;   // the measured profile, every 50 m
  std::vector<CurveSection> curves;
  std::vector<GradientRecord> gradients;
  std::vector<Tunnel> tunnels;
  std::vector<ImportedStation> stations;
};

ImportedLine import_line(const TrackInput& input, ElevationModel* elevations, const ImportSettings& settings);

// The summary as the author tool prints it with --report.
std::string summary_text(const ImportedLine& line);

}  // namespace scenario::import
