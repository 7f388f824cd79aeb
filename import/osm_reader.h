#pragma once

// Reading an OSM extract (XML or PBF, plain or compressed) for what an import
// needs: the railway ways with their nodes' places, the route relations, and
// the named stations and halts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/track_input.h"

namespace scenario::import {

struct OsmWay {
  int64_t id = 0;
  std::vector<int64_t> nodes;
  std::string railway;  // the railway tag: "rail", "narrow_gauge", "light_rail", ...
  std::string name;
  TrackTags tags;  // way_id, tunnel, bridge, their name, maxspeed
};

struct OsmRelation {
  int64_t id = 0;
  std::string name;
  std::vector<int64_t> ways;  // way members in member order
};

struct OsmData {
  std::vector<OsmWay> ways;  // every way with a railway tag, and every way asked for by id
  std::vector<OsmRelation> relations;
  std::vector<NamedPlace> stations;                   // railway=station|halt nodes with a name
  std::unordered_map<int64_t, GeoPoint> node_places;  // the nodes of the kept ways that the extract holds
};

struct OsmFailure {
  std::optional<int> line;  // XML only
  std::optional<int> column;
  std::string what;
};

struct OsmReading {
  OsmData data;
  std::optional<OsmFailure> failure;
};

// `format` as libosmium names it: "osm", "pbf", "osm.gz", "osm.bz2", ... (the
// file name's suffix). `wanted_ways` are kept whatever their tags.
OsmReading read_osm(std::string_view bytes, const std::string& format, const std::vector<int64_t>& wanted_ways = {});

// The same, with libosmium reading the file itself. A large PBF extract is
// read this way: handed over as bytes, libosmium cuts each of its blocks from
// the front of one string, which costs time in the square of the file's size
// (9 s instead of 1 s for 50 MB).
OsmReading read_osm_file(const std::string& path, const std::string& format,
                         const std::vector<int64_t>& wanted_ways = {});

// The format libosmium reads a file of this name in: "pbf" for ".osm.pbf",
// "osm.gz" for ".osm.gz", "osm" otherwise.
std::string osm_format_of(const std::string& file_name);

// "80", "80 km/h", "50 mph", "60;80" (the first): whole km/h; 0 when unreadable.
int maxspeed_kmh(std::string_view value);

}  // namespace scenario::import
