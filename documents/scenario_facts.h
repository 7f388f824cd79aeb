#pragma once

// What the crew documents tell of a scenario, as plain data in the papers'
// own terms: stations, kilometre references, line speeds, gradients, tunnels
// and slowdowns along the route. Whoever compiled the sources fills it; the
// writers know nothing of cells or table records. Texts are UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scenario {

struct StationFact {
  std::string name;  // as the train source names it
  int32_t position_m = 0;
  int32_t area_start_m = 0;  // the station area the compile derived from its length
  int32_t area_end_m = 0;
  int32_t stop_s = 0;       // stop time
  int32_t scheduled_s = 0;  // departure (arrival at the last station); 0 where the train has no time there
};

// From `from_m` on, readings grow or fall with the route position:
// reading = value ± route position.
struct KmReferenceFact {
  int32_t from_m = 0;
  int32_t value_m = 0;
  bool falling = false;
};

// A value of the line that holds from a route position up to the next change.
struct LineChange {
  int32_t from_m = 0;
  int32_t value = 0;
};

struct TunnelFact {
  std::string name;
  int32_t position_m = 0;  // where its board stands
};

struct SlowdownFact {
  int32_t start_m = 0;
  int32_t speed_kmh = 0;
  int32_t length_m = 0;
  bool orientation_boards = false;  // four orientation boards lead up to its warning board
};

struct ScenarioFacts {
  std::string train_number;
  int32_t route_length_m = 0;
  int32_t braked_mass_percent = 0;
  int32_t cars = 0;
  std::vector<StationFact> stations;           // in route order, as the train source lists them
  std::vector<KmReferenceFact> km_references;  // in route order
  std::vector<LineChange> speed_limits_kmh;    // the line speed limit, from the start of the route
  std::vector<LineChange> gradients_per_mille;
  std::vector<TunnelFact> tunnels;      // in route order
  std::vector<SlowdownFact> slowdowns;  // in file order
};

// The kilometre reading at a route position, in metres: from the last
// reference at or before it; none before the first.
std::optional<int64_t> km_reading_m(const ScenarioFacts& facts, int64_t position_m);

// The value a list of changes holds at a route position; `before` ahead of the first change.
int32_t value_at(const std::vector<LineChange>& changes, int64_t position_m, int32_t before = 0);

}  // namespace scenario
