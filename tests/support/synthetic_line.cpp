/*
 * Builds a random but repeatable railway line and renders it in the formats a build reads.
 * make_synthetic_line draws curvature and gradients from the shape's seed. It integrates them
 * metre by metre into local x/y and height arrays around a start point, then adds sections, a
 * tunnel and stations. place maps a chainage onto latitude and longitude through one shared
 * transverse Mercator frame. write_osm_extract, gpx_track and elevation_tiles all read a line made
 * this way. geotiff turns a grid of cells into GeoTIFF bytes in GDAL's in-memory file system.
 */
#include "support/synthetic_line.h"

#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <GeographicLib/TransverseMercator.hpp>
#include <GeographicLib/UTMUPS.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <osmium/builder/osm_object_builder.hpp>
#include <osmium/io/any_output.hpp>
#include <random>
#include <stdexcept>

namespace scenario::testing {
namespace {

constexpr double kStartLat = 46.5;
constexpr double kStartLon = 10.5;  // in UTM zone 32
// Track height at chainage 0, in metres. The gradients are summed from here.
constexpr double kTrackHeight0 = 400;

const GeographicLib::TransverseMercator& frame() {
  // The central meridian is given on each call, so one static frame serves every line.
  static const GeographicLib::TransverseMercator kFrame(GeographicLib::Constants::WGS84_a(),
                                                        GeographicLib::Constants::WGS84_f(), 1.0);
  return kFrame;
}

double start_northing() {
  double x = 0;
  double y = 0;
  // Projected on its own meridian, the start point has x = 0. Adding this northing to a local y
  // turns it into a frame northing, so local (0, 0) is the start point.
  frame().Forward(kStartLon, kStartLat, kStartLon, x, y);
  return y;
}

// Names are used in turn. From the eleventh station on they get a suffix: index 10 is "Aldano 2"
// and index 20 is "Aldano 3".
const char* const kStationNames[] = {"Aldano",     "Città Alta", "Borgoverde", "Pian del Sole", "Montevalle",
                                     "Rocca Nera", "Saltello",   "Valfonda",   "Castelmare",    "Prà di Sopra"};

}  // namespace

void SyntheticLine::place(double chainage_m, double& lat, double& lon) const {
  // The chainage is clamped to [0, length], and the index is kept below length so that i + 1 stays
  // inside x and y. For a 5000 m line, chainage 5000 gives i = 4999 and f = 1, which is point
  // 5000.
  const double k = std::clamp(chainage_m, 0.0, length_m);
  const auto i = static_cast<size_t>(std::min(std::floor(k), length_m - 1));
  const double f = k - static_cast<double>(i);
  const double px = x[i] + f * (x[i + 1] - x[i]);
  const double py = y[i] + f * (y[i + 1] - y[i]);
  frame().Reverse(central_lon, px, py + start_northing(), lat, lon);
}

SyntheticLine make_synthetic_line(const SyntheticLineShape& shape) {
  // All later draws come from this generator, so equal shapes and seeds give the same line.
  std::mt19937 random(shape.seed);
  const auto uniform = [&random](double low, double high) {
    return std::uniform_real_distribution<>(low, high)(random);
  };
  SyntheticLine line;
  line.central_lon = kStartLon;
  // The length is rounded to whole metres, and the point arrays hold metres + 1 entries.
  const auto metres = static_cast<size_t>(std::lround(shape.length_m));
  line.length_m = static_cast<double>(metres);

  // Curvature at every metre: straights and arcs in turn, a straight at each end.
  std::vector<double> curvature(metres, 0.0);
  // Headings are radians from north: x steps by the sine and y by the cosine.
  const double first_heading = uniform(0, 2 * std::numbers::pi);
  double heading_so_far = first_heading;
  // The first arc begins 400 to 1200 m in.
  size_t at = static_cast<size_t>(uniform(400, 1200));
  while (at < metres) {
    // Radii are log-uniform, so small and large radii are drawn about equally often on their
    // scales.
    const double radius = std::exp(uniform(std::log(shape.min_radius_m), std::log(shape.max_radius_m)));
    const double angle = uniform(shape.min_angle_deg, shape.max_angle_deg) * std::numbers::pi / 180;
    // The arc length is radius times angle: 800 m at 30 degrees gives 419 m.
    const auto arc = static_cast<size_t>(std::lround(radius * angle));
    // An arc that leaves less than 300 m after it ends the loop, which keeps a straight at the far
    // end.
    if (at + arc + 300 > metres) break;
    // Curves lean back toward the line's first heading, so that a long line never crosses itself.
    const double drift = std::remainder(heading_so_far - first_heading, 2 * std::numbers::pi);
    // With drift 0.5 rad, turning +1 needs a draw below -0.5, a chance of 0.7 in 2.4. The turn
    // back is the likelier one, and past 1.2 rad of drift it is certain.
    const double side = uniform(-1.2, 1.2) < -drift ? 1 : -1;
    for (size_t k = at; k < at + arc; ++k) curvature[k] = side / radius;
    heading_so_far += side * angle;
    line.radii_m.push_back(radius);
    // A straight of 300 to 1500 m follows each arc.
    at += arc + static_cast<size_t>(uniform(300, 1500));
  }
  line.x.assign(metres + 1, 0.0);
  line.y.assign(metres + 1, 0.0);
  double heading = first_heading;
  for (size_t k = 0; k < metres; ++k) {
    // Each 1 m step takes the heading at its middle, half the metre's curvature past the heading
    // at its start.
    const double middle = heading + curvature[k] / 2;
    line.x[k + 1] = line.x[k] + std::sin(middle);
    line.y[k + 1] = line.y[k] + std::cos(middle);
    heading += curvature[k];
  }

  // Gradient sections, one of 2000 m in the middle holding the tunnel.
  const double middle = line.length_m / 2;
  double start = 0;
  // Adjacent sections are compared with previous. The first value only has to differ from every
  // draw, which 1000 does while max_per_mille is below 1000.
  int previous = 1000;
  const auto add_section = [&](double from, double length) {
    int per_mille = previous;
    // The draw repeats until the gradient differs from the previous section's, so adjacent
    // sections always differ.
    while (per_mille == previous) {
      per_mille = std::uniform_int_distribution<>(-shape.max_per_mille, shape.max_per_mille)(random);
    }
    previous = per_mille;
    line.sections.emplace_back(from, per_mille);
    return from + length;
  };
  // Sections fill up to 1000 m before the middle. A section that would leave less than
  // min_section_m there is stretched to end exactly at that point.
  while (start < middle - 1000 - shape.min_section_m) {
    double length = std::round(uniform(shape.min_section_m, shape.max_section_m) / 10) * 10;
    if (start + length > middle - 1000 - shape.min_section_m) length = middle - 1000 - start;
    start = add_section(start, length);
  }
  // This section runs to 1000 m past the middle, so it covers the tunnel with 300 m to spare at
  // each end.
  start = add_section(start, middle + 1000 - start);
  line.tunnel_start_m = std::round(middle - 700);
  line.tunnel_end_m = std::round(middle + 700);
  line.tunnel_name = "Galleria del Monte Verde";
  // The same filling runs to the line's end, with the last section stretched to reach it.
  while (start < line.length_m - shape.min_section_m) {
    double length = std::round(uniform(shape.min_section_m, shape.max_section_m) / 10) * 10;
    if (start + length > line.length_m - shape.min_section_m) length = line.length_m - start;
    start = add_section(start, length);
  }
  line.height.assign(metres + 1, kTrackHeight0);
  size_t section = 0;
  for (size_t k = 0; k < metres; ++k) {
    while (section + 1 < line.sections.size() && line.sections[section + 1].first <= static_cast<double>(k)) ++section;
    line.height[k + 1] = line.height[k] + line.sections[section].second / 1000.0;
  }

  // Stations 25 m off the track, on either side in turn, the first and last beside its ends.
  std::vector<double> at_chainage = {0};
  // Stations stop half a spacing short of the end. For 10000 m with a 3000 m spacing, 9000 is past
  // 8500, so the stations are 0, 3000, 6000 and 10000.
  for (double s = shape.station_spacing_m; s < line.length_m - shape.station_spacing_m / 2;
       s += shape.station_spacing_m) {
    at_chainage.push_back(s);
  }
  at_chainage.push_back(line.length_m);
  for (size_t i = 0; i < at_chainage.size(); ++i) {
    // The direction at the last station uses the final metre, since there is no point beyond the
    // end.
    const auto k = static_cast<size_t>(std::min(at_chainage[i], line.length_m - 1));
    const double dx = line.x[k + 1] - line.x[k];
    const double dy = line.y[k + 1] - line.y[k];
    const double side = i % 2 == 0 ? 25 : -25;
    const size_t p = static_cast<size_t>(at_chainage[i]);
    // (dy, -dx) is the direction turned clockwise, so +25 puts the station 25 m to the right of
    // travel. A northward track gives an eastward offset.
    const double sx = line.x[p] + side * dy;
    const double sy = line.y[p] - side * dx;
    SyntheticStation station;
    station.name = std::string(kStationNames[i % std::size(kStationNames)]) +
                   (i >= std::size(kStationNames) ? " " + std::to_string(i / std::size(kStationNames) + 1) : "");
    station.chainage_m = at_chainage[i];
    frame().Reverse(line.central_lon, sx, sy + start_northing(), station.lat, station.lon);
    line.stations.push_back(station);
  }
  return line;
}

void write_osm_extract(const SyntheticLine& line, const std::string& path, const std::string& format,
                       const OsmFiller& filler) {
  // A fixed seed makes the extract's randomness independent of the line's seed.
  std::mt19937 random(7);
  const auto uniform = [&random](double low, double high) {
    return std::uniform_real_distribution<>(low, high)(random);
  };
  // Nodes on the track, with one at each tunnel portal.
  std::vector<double> chainage = {0};
  while (chainage.back() < line.length_m) {
    // Nodes are 10 to 80 m apart. A step that would jump a portal is cut to land exactly on it,
    // which the exact comparisons further down rely on.
    double next = chainage.back() + uniform(10, 80);
    for (const double portal : {line.tunnel_start_m, line.tunnel_end_m}) {
      if (chainage.back() < portal && next > portal) next = portal;
    }
    // The last node is at the line's length.
    chainage.push_back(std::min(next, line.length_m));
  }
  osmium::io::Header header;
  header.set("generator", "scenario_builder tests");
  osmium::io::Writer writer(osmium::io::File(path, format), header, osmium::io::overwrite::allow);
  // Objects are built into a 1 MiB growing buffer, which is handed to the writer once more than
  // 512 KiB is committed.
  osmium::memory::Buffer buffer(1 << 20, osmium::memory::Buffer::auto_grow::yes);
  const auto flush = [&] {
    if (buffer.committed() > (1 << 19)) {
      writer(std::move(buffer));
      buffer = osmium::memory::Buffer(1 << 20, osmium::memory::Buffer::auto_grow::yes);
    }
  };
  const auto add_node = [&](int64_t id, double lat, double lon, std::vector<std::pair<std::string, std::string>> tags) {
    {
      osmium::builder::NodeBuilder node(buffer);
      node.set_id(id).set_version(1).set_location(osmium::Location(lon, lat));
      node.set_user("");
      if (!tags.empty()) {
        osmium::builder::TagListBuilder list(node);
        for (const auto& [key, value] : tags) list.add_tag(key, value);
      }
    }
    buffer.commit();
    flush();
  };
  const auto add_way = [&](int64_t id, const std::vector<int64_t>& nodes,
                           std::vector<std::pair<std::string, std::string>> tags) {
    {
      osmium::builder::WayBuilder way(buffer);
      way.set_id(id).set_version(1);
      way.set_user("");
      {
        osmium::builder::WayNodeListBuilder list(way);
        for (const int64_t node : nodes) list.add_node_ref(node);
      }
      osmium::builder::TagListBuilder list(way);
      for (const auto& [key, value] : tags) list.add_tag(key, value);
    }
    buffer.commit();
    flush();
  };

  for (size_t i = 0; i < chainage.size(); ++i) {
    double lat = 0;
    double lon = 0;
    line.place(chainage[i], lat, lon);
    // Track node ids are chainage index + 1, which the siding and the ways rely on.
    add_node(static_cast<int64_t>(i + 1), lat, lon, {});
  }
  int64_t next_id = static_cast<int64_t>(chainage.size()) + 1;
  for (const SyntheticStation& station : line.stations) {
    add_node(next_id++, station.lat, station.lon, {{"railway", "station"}, {"name", station.name}});
  }
  // A siding off the track at 40 % of the line, and a road beside its start.
  const size_t branch = chainage.size() * 2 / 5;
  std::vector<int64_t> siding = {static_cast<int64_t>(branch + 1)};
  for (int k = 1; k <= 4; ++k) {
    double lat = 0;
    double lon = 0;
    line.place(chainage[branch] + 60.0 * k, lat, lon);
    add_node(next_id, lat + 0.00003 * k * k, lon, {});
    siding.push_back(next_id++);
  }
  std::vector<int64_t> road;
  for (int k = 0; k < 6; ++k) {
    double lat = 0;
    double lon = 0;
    line.place(200.0 * k, lat, lon);
    // The road runs 0.002 degrees north of the track's first kilometre.
    add_node(next_id, lat + 0.002, lon, {});
    road.push_back(next_id++);
  }
  // Filler roads for extracts of a real size, near the line.
  std::vector<std::vector<int64_t>> filler_roads(filler.roads);
  for (auto& nodes : filler_roads) {
    double lat = 0;
    double lon = 0;
    // Each filler road starts near a random point of the line and takes a random walk.
    line.place(uniform(0, line.length_m), lat, lon);
    lat += uniform(-0.05, 0.05);
    lon += uniform(-0.05, 0.05);
    for (size_t k = 0; k < filler.nodes_per_road; ++k) {
      lat += uniform(-0.0005, 0.0005);
      lon += uniform(-0.0005, 0.0005);
      add_node(next_id, lat, lon, {});
      nodes.push_back(next_id++);
    }
  }

  // Ways of 1 to 4 km, some drawn against the route; the tunnel a way of its own.
  int64_t way_id = 1;
  size_t first = 0;
  while (first + 1 < chainage.size()) {
    size_t last = first + 1;
    const double length = uniform(1000, 4000);
    // A way grows until it reaches its drawn length or the last node, and it stops on a portal
    // node. No way runs past a portal.
    while (last + 1 < chainage.size() && chainage[last] - chainage[first] < length &&
           chainage[last] != line.tunnel_start_m && chainage[last] != line.tunnel_end_m) {
      ++last;
    }
    std::vector<int64_t> nodes;
    for (size_t i = first; i <= last; ++i) nodes.push_back(static_cast<int64_t>(i + 1));
    // Two ways in five list their nodes against the route.
    if (uniform(0, 1) < 0.4) std::reverse(nodes.begin(), nodes.end());
    std::vector<std::pair<std::string, std::string>> tags = {{"railway", "rail"}, {"usage", "main"}};
    // Exact equality holds because node chainages were cut to land exactly on the portals.
    if (chainage[first] == line.tunnel_start_m) {
      tags.emplace_back("tunnel", "yes");
      tags.emplace_back("tunnel:name", line.tunnel_name);
      tags.emplace_back("maxspeed", "100");
    } else {
      // Outside the tunnel the speed is 80, 100 or 120.
      tags.emplace_back("maxspeed", std::to_string(80 + 20 * std::uniform_int_distribution<>(0, 2)(random)));
    }
    add_way(way_id++, nodes, tags);
    // Consecutive ways share their end node, so the track stays connected.
    first = last;
  }
  add_way(way_id++, siding, {{"railway", "rail"}, {"service", "siding"}});
  add_way(way_id++, road, {{"highway", "secondary"}});
  for (const auto& nodes : filler_roads) add_way(way_id++, nodes, {{"highway", "residential"}});
  // The last, partly filled buffer is written before closing.
  writer(std::move(buffer));
  writer.close();
}

std::string gpx_track(const SyntheticLine& line, uint32_t seed, double noise_m, double elevation_noise_m,
                      double min_spacing_m, double max_spacing_m) {
  std::mt19937 random(seed);
  std::normal_distribution<> scatter(0, noise_m);
  std::normal_distribution<> elevation_scatter(0, elevation_noise_m);
  // The header is written to a std::string and returned, never opened as a file.
  std::string gpx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"tests\" "
      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><name>synthetic</name><trkseg>\n";
  // Points run from 0 to exactly the length, since each step is capped there and the loop ends
  // after that point.
  double s = 0;
  for (;;) {
    const auto k = static_cast<size_t>(std::min(std::floor(s), line.length_m - 1));
    const double f = s - static_cast<double>(k);
    // Noise is added in local metres before projection, so noise_m is a distance on the ground.
    const double x = line.x[k] + f * (line.x[k + 1] - line.x[k]) + scatter(random);
    const double y = line.y[k] + f * (line.y[k + 1] - line.y[k]) + scatter(random);
    double lat = 0;
    double lon = 0;
    frame().Reverse(line.central_lon, x, y + start_northing(), lat, lon);
    // The elevation is interpolated like the position, and its noise is drawn separately.
    const double ele = line.height[k] + f * (line.height[k + 1] - line.height[k]) + elevation_scatter(random);
    char point[160];
    std::snprintf(point, sizeof point, "<trkpt lat=\"%.8f\" lon=\"%.8f\"><ele>%.2f</ele></trkpt>\n", lat, lon, ele);
    gpx += point;
    if (s >= line.length_m) break;
    s = std::min(line.length_m, s + std::uniform_real_distribution<>(min_spacing_m, max_spacing_m)(random));
  }
  return gpx + "</trkseg></trk>\n</gpx>\n";
}

std::vector<std::string> elevation_tiles(const SyntheticLine& line, double cell_m, int tiles) {
  // The grid is in UTM zone 32, with cells up to kReach metres from the track.
  constexpr int kZone = 32;
  constexpr double kReach = 600;
  constexpr float kNoData = -32768;
  // The track every 5 m in UTM.
  struct Sample {
    double e, n, s, dx, dy;
  };
  std::vector<Sample> samples;
  double low_e = 1e18, high_e = -1e18, low_n = 1e18, high_n = -1e18;
  // Samples are taken every 5 m, with the direction taken 1 m ahead.
  for (double s = 0; s <= line.length_m; s += 5) {
    double lat = 0, lon = 0, lat2 = 0, lon2 = 0;
    line.place(s, lat, lon);
    line.place(std::min(s + 1, line.length_m), lat2, lon2);
    int zone = 0;
    bool north = true;
    double e = 0, n = 0, e2 = 0, n2 = 0;
    // The zone is forced to 32 so that every sample shares one grid.
    GeographicLib::UTMUPS::Forward(lat, lon, zone, north, e, n, kZone);
    GeographicLib::UTMUPS::Forward(lat2, lon2, zone, north, e2, n2, kZone);
    // At the end, s + 1 is clamped onto s, so the distance is zero. The floor prevents a division
    // by zero and leaves a zero direction.
    const double d = std::max(std::hypot(e2 - e, n2 - n), 1e-9);
    samples.push_back({e, n, s, (e2 - e) / d, (n2 - n) / d});
    low_e = std::min(low_e, e);
    high_e = std::max(high_e, e);
    low_n = std::min(low_n, n);
    high_n = std::max(high_n, n);
  }
  // Bounds are padded by the reach plus one cell and snapped to multiples of the cell size. Rows
  // count downward from the north edge.
  const double west = std::floor((low_e - kReach - cell_m) / cell_m) * cell_m;
  const double north = std::ceil((high_n + kReach + cell_m) / cell_m) * cell_m;
  const auto columns = static_cast<long>(std::ceil((high_e + kReach + cell_m - west) / cell_m));
  const auto rows = static_cast<long>(std::ceil((north - (low_n - kReach - cell_m)) / cell_m));
  std::vector<float> ground(static_cast<size_t>(columns * rows), kNoData);
  // Cells start at kReach distance, so a cell farther than 600 m from every sample keeps kNoData.
  std::vector<float> nearest(ground.size(), static_cast<float>(kReach));
  const auto reach = static_cast<long>(std::ceil(kReach / cell_m));
  const auto height_at = [&](double s) {
    const auto k = static_cast<size_t>(std::min(std::floor(s), line.length_m - 1));
    return line.height[k] + (s - static_cast<double>(k)) * (line.height[k + 1] - line.height[k]);
  };
  for (const Sample& sample : samples) {
    const auto c0 = static_cast<long>((sample.e - west) / cell_m);
    const auto r0 = static_cast<long>((north - sample.n) / cell_m);
    for (long r = std::max(0L, r0 - reach); r <= std::min(rows - 1, r0 + reach); ++r) {
      for (long c = std::max(0L, c0 - reach); c <= std::min(columns - 1, c0 + reach); ++c) {
        const double e = west + (static_cast<double>(c) + 0.5) * cell_m;
        const double n = north - (static_cast<double>(r) + 0.5) * cell_m;
        const double d = std::hypot(e - sample.e, n - sample.n);
        const size_t i = static_cast<size_t>(r * columns + c);
        // Each cell takes its height from its nearest sample.
        if (d >= nearest[i]) continue;
        nearest[i] = static_cast<float>(d);
        // The ground leans across the track, and rises into a hill over the tunnel.
        const double across = (e - sample.e) * sample.dy - (n - sample.n) * sample.dx;
        double hill = 0;
        if (sample.s > line.tunnel_start_m && sample.s < line.tunnel_end_m) {
          const double t = (sample.s - line.tunnel_start_m) / (line.tunnel_end_m - line.tunnel_start_m);
          // The hill peaks at 90 m over the tunnel's middle and falls off with distance: at 300 m
          // it is about 37 % of the peak.
          hill = 90 * std::sin(std::numbers::pi * t) * std::exp(-(d / 300) * (d / 300));
        }
        ground[i] = static_cast<float>(height_at(sample.s) + 0.03 * across + hill);
      }
    }
  }

  std::vector<std::string> out;
  for (int t = 0; t < tiles; ++t) {
    // Columns are split with integer division: 10 columns in 3 tiles give the ranges 0-3, 3-6 and
    // 6-10.
    const long first = columns * t / tiles;
    const long last = columns * (t + 1) / tiles;
    std::vector<float> part(static_cast<size_t>((last - first) * rows));
    for (long r = 0; r < rows; ++r) {
      std::copy_n(ground.begin() + r * columns + first, last - first, part.begin() + r * (last - first));
    }
    // The geotransform is the top-left corner, the cell width, and a negative cell height for rows
    // running south.
    const double transform[6] = {west + static_cast<double>(first) * cell_m, cell_m, 0, north, 0, -cell_m};
    // 32600 + zone is the EPSG code of WGS 84 UTM north, here 32632.
    out.push_back(geotiff(last - first, rows, transform, 32600 + kZone, part, kNoData));
  }
  return out;
}

std::string geotiff(long columns, long rows, const double transform[6], int epsg, const std::vector<float>& cells,
                    float no_data) {
  // Drivers are registered on every call, so callers need no setup.
  GDALAllRegister();
  OGRSpatialReference reference;
  reference.importFromEPSG(epsg);
  char* wkt = nullptr;
  reference.exportToWkt(&wkt);
  // The counter gives each raster a new /vsimem name.
  static int counter = 0;
  const std::string path = "/vsimem/test_raster_" + std::to_string(counter++) + ".tif";
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
  char** options = CSLSetNameValue(nullptr, "TILED", "YES");
  GDALDataset* dataset =
      driver->Create(path.c_str(), static_cast<int>(columns), static_cast<int>(rows), 1, GDT_Float32, options);
  CSLDestroy(options);
  if (!dataset) throw std::runtime_error("GDAL cannot make the test raster");
  double copy[6];
  std::copy_n(transform, 6, copy);
  dataset->SetGeoTransform(copy);
  dataset->SetProjection(wkt);
  CPLFree(wkt);
  GDALRasterBand* band = dataset->GetRasterBand(1);
  band->SetNoDataValue(no_data);
  // RasterIO takes a pointer to writable data, so a copy is passed.
  std::vector<float> values = cells;
  if (band->RasterIO(GF_Write, 0, 0, static_cast<int>(columns), static_cast<int>(rows), values.data(),
                     static_cast<int>(columns), static_cast<int>(rows), GDT_Float32, 0, 0) != CE_None) {
    throw std::runtime_error("GDAL cannot write the test raster");
  }
  // Closing the dataset finishes writing the TIFF before its bytes are taken.
  GDALClose(dataset);
  vsi_l_offset size = 0;
  // With TRUE, GDAL hands over the buffer and unlinks the in-memory file. The bytes are copied
  // out, then freed with CPLFree.
  GByte* bytes = VSIGetMemFileBuffer(path.c_str(), &size, TRUE);
  std::string out(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
  CPLFree(bytes);
  return out;
}

}  // namespace scenario::testing
