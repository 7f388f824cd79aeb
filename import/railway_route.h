#pragma once

// Choosing the line in an OSM extract: the shortest path along the railway
// between two stations found by name, the ways of a route relation, or ways
// named by id; each chained into one row of points in route order, whatever
// the direction each way was drawn in.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/import_messages.h"
#include "import/osm_reader.h"
#include "import/track_input.h"

namespace scenario::import {

struct RouteChoice {
  std::string from_station;  // UTF-8, matched without regard to ASCII letter case
  std::string to_station;
  std::optional<int64_t> relation;
  std::vector<int64_t> ways;
};

struct ChosenRoute {
  std::optional<TrackInput> track;  // none when the line could not be found
  ImportMessages messages;          // gaps between ways; why there is no line
};

// `input` names the extract in the messages.
ChosenRoute choose_route(const OsmData& data, const RouteChoice& choice, const std::string& input);

// True for the railway kinds a train runs on: rail, narrow_gauge, light_rail.
bool is_running_line(const std::string& railway);

}  // namespace scenario::import
