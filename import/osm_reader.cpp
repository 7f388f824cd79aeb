/*
 * Streams an OSM extract through libosmium once and keeps what route finding needs. read_from
 * opens the source and hands every node, way and relation to an OsmCollector in file order. Only
 * after the whole input is read does it call finish, which resolves the kept ways' node ids to
 * places. Every node's place is held until then, because it is not known beforehand which nodes
 * the later ways use. A read failure ends the reading with its message and empty data.
 */
#include "import/osm_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory_resource>
#include <osmium/io/any_input.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/relation.hpp>
#include <osmium/osm/way.hpp>
#include <unordered_set>

namespace scenario::import {
namespace {

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// "no" and the absence of the tag alike mean none.
bool tag_says_yes(const char* value) { return value && std::string_view(value) != "no"; }

std::string text_of(const char* value) { return value ? std::string(value) : std::string(); }

class OsmCollector {
 public:
  // `expected_nodes`: room made at once for the nodes an extract of its size holds.
  OsmCollector(const std::vector<int64_t>& wanted_ways, size_t expected_nodes)
      : wanted_(wanted_ways.begin(), wanted_ways.end()) {
    nodes_.reserve(expected_nodes);
  }

  void node(const osmium::Node& node) {
    // A node without a valid location is dropped entirely, even when it is a station.
    if (!node.location().valid()) return;
    // This stays true only while ids arrive strictly ascending. One repeated or smaller id turns
    // it off for good, and finish then sorts.
    sorted_ = sorted_ && (nodes_.empty() || nodes_.back().first < node.id());
    nodes_.emplace_back(node.id(), node.location());
    // Most nodes of an extract carry no tags: no lookup for them.
    if (node.tags().empty()) return;
    const char* railway = node.tags()["railway"];
    const char* name = node.tags()["name"];
    // A station needs a name as well as railway=station or railway=halt; its place is the node's
    // own.
    if (railway && name && (std::string_view(railway) == "station" || std::string_view(railway) == "halt")) {
      data_.stations.push_back({name, {node.location().lat(), node.location().lon()}, node.id()});
    }
  }

  void way(const osmium::Way& way) {
    const char* railway = way.tags()["railway"];
    // A way is kept when it has a railway tag of any value, or when its id was asked for.
    if (!railway && !wanted_.count(way.id())) return;
    OsmWay kept;
    kept.id = way.id();
    kept.railway = text_of(railway);
    kept.name = text_of(way.tags()["name"]);
    kept.tags.way_id = way.id();
    kept.tags.tunnel = tag_says_yes(way.tags()["tunnel"]);
    kept.tags.bridge = tag_says_yes(way.tags()["bridge"]);
    if (kept.tags.tunnel) kept.tags.name = text_of(way.tags()["tunnel:name"]);
    // A way tagged as both tunnel and bridge takes the bridge name. A tunnel or bridge with no
    // name of its own falls back to the way's name.
    if (kept.tags.bridge) kept.tags.name = text_of(way.tags()["bridge:name"]);
    if ((kept.tags.tunnel || kept.tags.bridge) && kept.tags.name.empty()) kept.tags.name = kept.name;
    if (const char* maxspeed = way.tags()["maxspeed"]) kept.tags.maxspeed_kmh = maxspeed_kmh(maxspeed);
    kept.nodes.reserve(way.nodes().size());
    for (const osmium::NodeRef& ref : way.nodes()) kept.nodes.push_back(ref.ref());
    data_.ways.push_back(std::move(kept));
  }

  void relation(const osmium::Relation& relation) {
    OsmRelation kept;
    kept.id = relation.id();
    kept.name = text_of(relation.tags()["name"]);
    for (const osmium::RelationMember& member : relation.members()) {
      if (member.type() == osmium::item_type::way) kept.ways.push_back(member.ref());
    }
    // Only way members are kept, in member order; a relation with none is not kept at all.
    if (!kept.ways.empty()) data_.relations.push_back(std::move(kept));
  }

  // The places of the kept ways' nodes; an extract cut at its border lacks some.
  OsmData finish() {
    if (!sorted_) {
      std::sort(nodes_.begin(), nodes_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    for (const OsmWay& way : data_.ways) {
      for (const int64_t id : way.nodes) {
        // This is a binary search over the sorted node list. A node shared by several ways is
        // entered once, since emplace leaves an existing entry alone.
        const auto found = std::lower_bound(nodes_.begin(), nodes_.end(), id,
                                            [](const auto& entry, int64_t wanted) { return entry.first < wanted; });
        if (found != nodes_.end() && found->first == id) {
          data_.node_places.emplace(id, GeoPoint{found->second.lat(), found->second.lon()});
        }
      }
    }
    // The full node list is freed before returning. data_ is moved out, so finish is the last call
    // made on the collector.
    nodes_.clear();
    nodes_.shrink_to_fit();
    return std::move(data_);
  }

 private:
  std::unordered_set<int64_t> wanted_;
  // Every node of the extract, hundreds of megabytes for a large one: taken
  // from the default memory resource, which the author tool makes the one of
  // large blocks (huge pages where the system gives them).
  std::pmr::vector<std::pair<int64_t, osmium::Location>> nodes_{std::pmr::get_default_resource()};
  bool sorted_ = true;
  OsmData data_;
};

}  // namespace

std::string osm_format_of(const std::string& file_name) {
  for (const char* suffix : {".pbf", ".osm.gz", ".osm.bz2", ".opl"}) {
    // The leading dot is dropped: ".pbf" gives "pbf", and "x.osm.pbf" matches ".pbf" as well.
    if (ends_with(file_name, suffix)) return std::string(suffix + 1);
  }
  return "osm";
}

int maxspeed_kmh(std::string_view value) {
  // Only the first of several ;-separated values counts, with its leading blanks removed: " 60;80"
  // gives 60.
  const size_t end = value.find(';');
  if (end != std::string_view::npos) value = value.substr(0, end);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  double number = 0;
  const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // from_chars reads the leading number and leaves the unit in rest. No number at all, or one
  // outside (0, 1000], gives 0.
  if (error != std::errc() || !std::isfinite(number) || number <= 0 || number > 1000) return 0;
  const std::string_view unit(rest, static_cast<size_t>(value.data() + value.size() - rest));
  // Any unit containing "mph" is converted: "50 mph" is 80.47 km/h, rounded to 80.
  if (unit.find("mph") != std::string_view::npos) number *= 1.609344;
  return static_cast<int>(std::lround(number));
}

namespace {

OsmReading read_from(const std::function<osmium::io::File()>& open, const std::vector<int64_t>& wanted_ways,
                     size_t expected_nodes) {
  OsmReading reading;
  OsmCollector collector(wanted_ways, expected_nodes);
  try {
    // open runs inside the try, so a source that cannot be opened is reported like a damaged one.
    const osmium::io::File file = open();
    osmium::io::Reader reader(
        file, osmium::osm_entity_bits::node | osmium::osm_entity_bits::way | osmium::osm_entity_bits::relation,
        osmium::io::read_meta::no);
    while (osmium::memory::Buffer buffer = reader.read()) {
      for (const osmium::OSMEntity& entity : buffer.select<osmium::OSMEntity>()) {
        switch (entity.type()) {
          case osmium::item_type::node:
            collector.node(static_cast<const osmium::Node&>(entity));
            break;
          case osmium::item_type::way:
            collector.way(static_cast<const osmium::Way&>(entity));
            break;
          case osmium::item_type::relation:
            collector.relation(static_cast<const osmium::Relation&>(entity));
            break;
          default:
            break;
        }
      }
    }
    reader.close();
  } catch (const osmium::xml_error& e) {
    // The column is reported as one more than libosmium gives it. On any failure finish is never
    // called, so the reading's data stays empty.
    reading.failure = OsmFailure{static_cast<int>(e.line), static_cast<int>(e.column) + 1, e.error_string};
    return reading;
  } catch (const std::exception& e) {
    // libosmium's failures (a damaged PBF block, an unknown format) and its decompressors'.
    reading.failure = OsmFailure{std::nullopt, std::nullopt, e.what()};
    return reading;
  }
  reading.data = collector.finish();
  return reading;
}

}  // namespace

OsmReading read_osm(std::string_view bytes, const std::string& format, const std::vector<int64_t>& wanted_ways) {
  // Bytes get no size estimate; the node list grows as nodes arrive.
  return read_from([&] { return osmium::io::File(bytes.data(), bytes.size(), format); }, wanted_ways, 0);
}

OsmReading read_osm_file(const std::string& path, const std::string& format, const std::vector<int64_t>& wanted_ways) {
  // A PBF extract holds at most about one node for every three of its bytes:
  // room for that many is only taken as the nodes come.
  std::error_code error;
  const auto bytes = std::filesystem::file_size(path, error);
  // A 60 MB PBF reserves room for 20 million nodes. Other formats, or a size that cannot be read,
  // reserve nothing.
  const size_t expected = error || format != "pbf" ? 0 : static_cast<size_t>(bytes / 3);
  return read_from([&] { return osmium::io::File(path, format); }, wanted_ways, expected);
}

}  // namespace scenario::import
