/*
 * Turns parsed OSM data into one ordered row of track points, chosen in choose_route: the ways of
 * a relation, ways listed by id, or else the shortest railway path between two named stations. For
 * the station path, a RailwayGraph is built over the running-line ways. Track nodes near each
 * station are found, and one search runs from all start nodes to all end nodes at once. Chained
 * ways are turned piece by piece to go on from where the previous one ended. Every refusal or gap
 * becomes a message in ChosenRoute, and the track stays empty when no line results.
 */
#include "import/railway_route.h"

#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <unordered_map>

namespace scenario::import {
namespace {

// Way ends closer than this are taken as joined without a word.
constexpr double kJoinTolerance_m = 1;

double distance_m(const GeoPoint& a, const GeoPoint& b) {
  double metres = 0;
  GeographicLib::Geodesic::WGS84().Inverse(a.lat, a.lon, b.lat, b.lon, metres);
  return metres;
}

// Only ASCII letters are lowered; the bytes of other UTF-8 characters pass unchanged, so "Ü" and
// "ü" still differ.
std::string lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string metres_text(double metres) { return std::to_string(std::lround(metres)) + " m"; }

// The stations of that name; when none has it exactly, those whose name holds it.
std::vector<const NamedPlace*> stations_named(const OsmData& data, const std::string& name) {
  const std::string wanted = lowered(name);
  std::vector<const NamedPlace*> found;
  for (const NamedPlace& station : data.stations) {
    if (lowered(station.name) == wanted) found.push_back(&station);
  }
  if (!found.empty()) return found;
  for (const NamedPlace& station : data.stations) {
    // The substring pass runs only when no name matched exactly: "roma" then finds "Roma Termini"
    // and "Roma Tiburtina" together.
    if (lowered(station.name).find(wanted) != std::string::npos) found.push_back(&station);
  }
  return found;
}

// An undirected graph of the running-line tracks. Each node gets a dense index in order of first
// use. Each consecutive node pair of a way becomes two edges of its geodesic length, tagged with
// the way's index in data.ways.
class RailwayGraph {
 public:
  explicit RailwayGraph(const OsmData& data) : data_(data) {
    for (size_t w = 0; w < data.ways.size(); ++w) {
      const OsmWay& way = data.ways[w];
      if (!is_running_line(way.railway)) continue;
      for (size_t i = 0; i + 1 < way.nodes.size(); ++i) {
        const auto a = data.node_places.find(way.nodes[i]);
        const auto b = data.node_places.find(way.nodes[i + 1]);
        // A pair with either node missing from the extract adds no edge, so a way cut at the
        // border splits there.
        if (a == data.node_places.end() || b == data.node_places.end()) continue;
        const size_t from = index_of(way.nodes[i]);
        const size_t to = index_of(way.nodes[i + 1]);
        const double length = distance_m(a->second, b->second);
        edges_[from].push_back({to, length, w});
        edges_[to].push_back({from, length, w});
      }
    }
  }

  // This is true when no edge was added, since nodes are indexed only together with an edge.
  bool empty() const { return ids_.empty(); }

  // Railway nodes within reach of any of the places, with their distance.
  std::vector<std::pair<size_t, double>> nodes_near(const std::vector<const NamedPlace*>& places) const {
    std::vector<std::pair<size_t, double>> near;
    // A linear scan over every graph node; nodes that belong only to non-running ways are never in
    // the graph.
    for (size_t n = 0; n < ids_.size(); ++n) {
      const GeoPoint& node = data_.node_places.at(ids_[n]);
      double best = std::numeric_limits<double>::infinity();
      for (const NamedPlace* place : places) {
        // A cheap bound first: a degree of latitude is 111 km everywhere.
        if (std::abs(node.lat - place->place.lat) * 111000 > kStationReach_m) continue;
        best = std::min(best, distance_m(node, place->place));
      }
      if (best <= kStationReach_m) near.emplace_back(n, best);
    }
    // The station's own tracks: those about as near as the nearest. Their
    // distance weighs thrice, so that the line reaches the station rather than
    // leaving the path early at a node beside it.
    double nearest = std::numeric_limits<double>::infinity();
    for (const auto& entry : near) nearest = std::min(nearest, entry.second);
    // With the nearest node at 40 m, a node at 65 m stays and one at 75 m is dropped. The kept
    // costs become 120 and 195.
    std::erase_if(near, [nearest](const auto& entry) { return entry.second > nearest + 30; });
    for (auto& entry : near) entry.second *= 3;
    return near;
  }

  struct Step {
    size_t node;
    size_t way;  // the way of the edge that led here
  };

  // The shortest path from any start to any end, each weighed with its distance to its station.
  std::optional<std::vector<Step>> shortest_path(const std::vector<std::pair<size_t, double>>& starts,
                                                 const std::vector<std::pair<size_t, double>>& ends) const {
    const double infinity = std::numeric_limits<double>::infinity();
    // A Dijkstra search from every start at once, each start beginning at its weighted distance.
    // An end's own weighted distance is added when that end is reached, and the lowest total wins.
    std::vector<double> cost(ids_.size(), infinity);
    std::vector<size_t> previous(ids_.size(), SIZE_MAX);
    std::vector<size_t> via_way(ids_.size(), SIZE_MAX);
    std::unordered_map<size_t, double> end_cost;
    for (const auto& [node, distance] : ends) end_cost[node] = distance;
    using Entry = std::pair<double, size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    for (const auto& [node, distance] : starts) {
      if (distance < cost[node]) {
        cost[node] = distance;
        queue.emplace(distance, node);
      }
    }
    double best = infinity;
    size_t best_end = SIZE_MAX;
    while (!queue.empty()) {
      const auto [here_cost, here] = queue.top();
      queue.pop();
      // Stale queue entries are skipped. Expanding stops once a cost can no longer beat the best
      // total, because edge lengths are never negative.
      if (here_cost > cost[here] || here_cost >= best) continue;
      // An end is judged when it is popped, so its cost is final. Ends reached later can still win
      // through a smaller end weight.
      if (const auto end = end_cost.find(here); end != end_cost.end() && here_cost + end->second < best) {
        best = here_cost + end->second;
        best_end = here;
      }
      for (const Edge& edge : edges_.at(here)) {
        const double next_cost = here_cost + edge.length_m;
        if (next_cost < cost[edge.to]) {
          cost[edge.to] = next_cost;
          previous[edge.to] = here;
          via_way[edge.to] = edge.way;
          queue.emplace(next_cost, edge.to);
        }
      }
    }
    // SIZE_MAX in previous marks a start node, where the walk back stops. The first step's way is
    // SIZE_MAX too.
    if (best_end == SIZE_MAX) return std::nullopt;
    std::vector<Step> path;
    for (size_t node = best_end; node != SIZE_MAX; node = previous[node]) path.push_back({node, via_way[node]});
    std::reverse(path.begin(), path.end());
    return path;
  }

  int64_t id(size_t node) const { return ids_[node]; }

 private:
  struct Edge {
    size_t to;
    double length_m;
    size_t way;
  };

  // Returns the dense index of an OSM node id, adding it with an empty edge list on first sight,
  // so ids_ and edges_ stay the same length.
  size_t index_of(int64_t id) {
    const auto [found, added] = index_.emplace(id, ids_.size());
    if (added) {
      ids_.push_back(id);
      edges_.emplace_back();
    }
    return found->second;
  }

  // Held by reference: the graph must not outlive the OsmData it was built from.
  const OsmData& data_;
  std::unordered_map<int64_t, size_t> index_;
  std::vector<int64_t> ids_;
  std::vector<std::vector<Edge>> edges_;
};

// next holds the tags of the stretch that leaves this point.
TrackPoint point_at(const OsmData& data, int64_t node, const TrackTags& next) {
  TrackPoint point;
  point.place = data.node_places.at(node);
  point.source_id = node;
  point.next = next;
  return point;
}

ChosenRoute path_between_stations(const OsmData& data, const RouteChoice& choice, const std::string& input) {
  ChosenRoute chosen;
  // Each refusal adds one error message and returns a route with no track.
  const auto refuse = [&](const std::string& why) {
    chosen.messages.push_back({MessageLevel::error, input, {}, {}, why, {}});
    return chosen;
  };
  const std::vector<const NamedPlace*> from = stations_named(data, choice.from_station);
  const std::vector<const NamedPlace*> to = stations_named(data, choice.to_station);
  // from is checked before to, so only the first missing station is named.
  for (const auto& [places, name] : {std::pair{&from, &choice.from_station}, std::pair{&to, &choice.to_station}}) {
    if (places->empty()) {
      return refuse("no station or halt named \"" + *name + "\" (railway=station or railway=halt with that name)");
    }
  }
  const RailwayGraph graph(data);
  if (graph.empty()) return refuse("the extract holds no railway=rail, narrow_gauge or light_rail way");
  const auto starts = graph.nodes_near(from);
  const auto ends = graph.nodes_near(to);
  for (const auto& [near, name] : {std::pair{&starts, &choice.from_station}, std::pair{&ends, &choice.to_station}}) {
    if (near->empty()) {
      return refuse("station \"" + *name + "\" has no railway track within " + metres_text(kStationReach_m));
    }
  }
  const auto path = graph.shortest_path(starts, ends);
  // A single-node path means one node was both the best start and the best end, and it is refused
  // like no path.
  if (!path || path->size() < 2) {
    return refuse("no path along the railway from \"" + choice.from_station + "\" to \"" + choice.to_station +
                  "\": the tracks between them do not join in this extract");
  }
  TrackInput track;
  track.kind = TrackKind::map;
  for (size_t i = 0; i < path->size(); ++i) {
    // Point i takes the tags of step i+1's way, the edge that leaves it; the last point gets empty
    // tags.
    const TrackTags tags = i + 1 < path->size() ? data.ways[(*path)[i + 1].way].tags : TrackTags{};
    track.points.push_back(point_at(data, graph.id((*path)[i].node), tags));
  }
  track.stations = data.stations;
  // The names come from the first matching stations, which need not be the ones the path used.
  // Every station of the extract goes with the track.
  track.origin = "the shortest railway path from " + from.front()->name + " to " + to.front()->name;
  chosen.track = std::move(track);
  return chosen;
}

// Ways in the order given, each turned so that it goes on from the one before.
ChosenRoute chained_ways(const OsmData& data, const std::vector<int64_t>& way_ids, const std::string& input,
                         const std::string& origin) {
  ChosenRoute chosen;
  std::unordered_map<int64_t, const OsmWay*> by_id;
  for (const OsmWay& way : data.ways) by_id.emplace(way.id, &way);

  std::vector<std::pair<std::vector<int64_t>, const OsmWay*>> pieces;
  for (const int64_t id : way_ids) {
    const auto found = by_id.find(id);
    if (found == by_id.end()) {
      chosen.messages.push_back({MessageLevel::warning,
                                 input,
                                 {},
                                 {},
                                 "way " + std::to_string(id) + " is not in the extract; it is left out",
                                 {}});
      continue;
    }
    std::vector<int64_t> nodes;
    for (const int64_t node : found->second->nodes) {
      if (data.node_places.count(node)) nodes.push_back(node);
    }
    // A way with fewer than two placed nodes is dropped without any message.
    if (nodes.size() < 2) continue;
    pieces.emplace_back(std::move(nodes), found->second);
  }
  if (pieces.empty()) {
    chosen.messages.push_back(
        {MessageLevel::error, input, {}, {}, "none of the ways has two nodes in the extract", {}});
    return chosen;
  }
  const auto place = [&](int64_t node) { return data.node_places.at(node); };
  // The first way is turned toward the second.
  if (pieces.size() > 1) {
    const auto& second = pieces[1].first;
    const auto gap_from = [&](int64_t end) {
      return std::min(distance_m(place(end), place(second.front())), distance_m(place(end), place(second.back())));
    };
    // The first way has no point before it, so it is turned so that its end nearest either end of
    // the second way comes last. A lone way keeps its drawn direction.
    if (gap_from(pieces[0].first.front()) < gap_from(pieces[0].first.back())) {
      std::reverse(pieces[0].first.begin(), pieces[0].first.end());
    }
  }
  TrackInput track;
  track.kind = TrackKind::map;
  for (size_t p = 0; p < pieces.size(); ++p) {
    auto& [nodes, way] = pieces[p];
    if (p > 0) {
      const GeoPoint last = track.points.back().place;
      const double to_front = distance_m(last, place(nodes.front()));
      const double to_back = distance_m(last, place(nodes.back()));
      // A later way is reversed when its back lies nearer the last point: after a way ending at
      // node 5, a way drawn 9 to 5 runs 5 to 9.
      if (to_back < to_front) std::reverse(nodes.begin(), nodes.end());
      const double gap = std::min(to_front, to_back);
      // Gaps of up to 1 m pass without a warning; larger ones are warned of but still chained.
      if (gap > kJoinTolerance_m) {
        chosen.messages.push_back({MessageLevel::warning,
                                   input,
                                   {},
                                   {},
                                   "ways " + std::to_string(pieces[p - 1].second->id) + " and " +
                                       std::to_string(way->id) + " do not join: a gap of " + metres_text(gap) +
                                       ", bridged by a straight line",
                                   {}});
      }
      // The joining stretch, even across a gap, carries the new way's tags.
      track.points.back().next = way->tags;
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
      // A node shared with the previous way is written only once. Two distinct nodes within the
      // tolerance both stay.
      if (p > 0 && i == 0 && nodes[0] == track.points.back().source_id) continue;
      track.points.push_back(point_at(data, nodes[i], way->tags));
    }
  }
  // The last point leads nowhere, so its tags are cleared.
  track.points.back().next = TrackTags{};
  track.stations = data.stations;
  track.origin = origin;
  chosen.track = std::move(track);
  return chosen;
}

}  // namespace

bool is_running_line(const std::string& railway) {
  return railway == "rail" || railway == "narrow_gauge" || railway == "light_rail";
}

ChosenRoute choose_route(const OsmData& data, const RouteChoice& choice, const std::string& input) {
  // A relation id takes precedence over listed ways, and listed ways over the station names, which
  // are then ignored.
  if (choice.relation) {
    for (const OsmRelation& relation : data.relations) {
      if (relation.id != *choice.relation) continue;
      return chained_ways(data, relation.ways, input,
                          "the ways of relation " + std::to_string(relation.id) +
                              (relation.name.empty() ? std::string() : " (" + relation.name + ")"));
    }
    // Relations are kept only when they have way members, so a missing relation and a wayless one
    // give the same error.
    ChosenRoute chosen;
    chosen.messages.push_back(
        {MessageLevel::error,
         input,
         {},
         {},
         "relation " + std::to_string(*choice.relation) + " is not in the extract, or has no ways",
         {}});
    return chosen;
  }
  if (!choice.ways.empty()) {
    std::string listed;
    for (const int64_t id : choice.ways) listed += (listed.empty() ? "" : " ") + std::to_string(id);
    return chained_ways(data, choice.ways, input, "the ways " + listed);
  }
  return path_between_stations(data, choice, input);
}

}  // namespace scenario::import
