#pragma once

// What an import starts from: the line as a row of points on the earth, in
// route order, with what the map says about the track between each point and
// the next, and the stations found beside it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scenario::import {

struct GeoPoint {
  double lat = 0;  // degrees, WGS 84
  double lon = 0;
};

// What the map says about the track from one point to the next.
struct TrackTags {
  int64_t way_id = 0;  // the OSM way the stretch belongs to; 0 for a GPS track
  bool tunnel = false;
  bool bridge = false;
  std::string name;      // the way's tunnel or bridge name, UTF-8; empty when none
  int maxspeed_kmh = 0;  // 0 when unknown
};

struct TrackPoint {
  GeoPoint place;
  std::optional<double> elevation_m;  // <ele> of a GPS point
  int64_t source_id = 0;              // OSM node id, or the GPS point's number from 1
  TrackTags next;                     // the stretch to the next point; unused on the last
};

// Stations stand beside their tracks: a station this near the line is its own.
inline constexpr double kStationReach_m = 300;

struct NamedPlace {
  std::string name;  // UTF-8
  GeoPoint place;
  int64_t source_id = 0;
};

enum class TrackKind {
  map,       // drawn nodes (OSM): exact where they stand, however far apart
  recorded,  // a GPS track: every point carries its receiver's noise
};

struct TrackInput {
  TrackKind kind = TrackKind::map;
  std::vector<TrackPoint> points;
  std::vector<NamedPlace> stations;  // candidates: those near the line are used
  std::string origin;                // how the line was chosen, for the source's heading comment
};

}  // namespace scenario::import
