#pragma once

// A railway line made up for the import's tests, with its truth known metre
// by metre: straights and circular arcs of chosen radii, gradient sections of
// whole per mille, a tunnel under a hill, stations beside the track. It is
// written as the import's inputs are found in the world: an OSM extract (XML
// or PBF) of ways drawn in either direction, a GPS track with noise, and an
// elevation raster of the ground around it.

#include <cstdint>
#include <string>
#include <vector>

namespace scenario::testing {

struct SyntheticStation {
  std::string name;  // UTF-8
  double chainage_m = 0;
  double lat = 0;
  double lon = 0;
};

struct SyntheticLineShape {
  double length_m = 30000;
  uint32_t seed = 1;
  double min_radius_m = 333;
  double max_radius_m = 3500;
  double min_angle_deg = 8;
  double max_angle_deg = 75;
  double min_section_m = 500;
  double max_section_m = 3000;
  int max_per_mille = 25;
  double station_spacing_m = 5000;
};

struct SyntheticLine {
  double length_m = 0;
  // The truth at every whole metre of chainage, in a transverse Mercator frame
  // whose central meridian runs through the start: x east, y north.
  std::vector<double> x;
  std::vector<double> y;
  std::vector<double> height;
  double central_lon = 0;
  std::vector<std::pair<double, int>> sections;  // start, per mille
  double tunnel_start_m = 0;
  double tunnel_end_m = 0;
  std::string tunnel_name;
  std::vector<SyntheticStation> stations;
  std::vector<double> radii_m;  // of the arcs, in route order

  void place(double chainage_m, double& lat, double& lon) const;
};

SyntheticLine make_synthetic_line(const SyntheticLineShape& shape);

struct OsmFiller {
  size_t roads = 0;  // ways of other kinds around the line, to make an extract of a real size
  size_t nodes_per_road = 0;
};

// Nodes 10 to 80 m apart on the track; ways of 1 to 4 km, some drawn against
// the route, the tunnel its own way; a siding and a road beside it; stations
// as nodes 25 m off the track. `format`: "osm" or "pbf". Written to `path`.
void write_osm_extract(const SyntheticLine& line, const std::string& path, const std::string& format,
                       const OsmFiller& filler = {});

// Points `min_spacing_m` to `max_spacing_m` apart with `noise_m` of scatter in
// each coordinate, and <ele> with `elevation_noise_m`.
std::string gpx_track(const SyntheticLine& line, uint32_t seed, double noise_m, double elevation_noise_m,
                      double min_spacing_m = 15, double max_spacing_m = 40);

// A GeoTIFF of the ground in UTM zone 32 N with cells of `cell_m`: the track's
// own height along it, rising over the tunnel into a hill, no data beyond
// 600 m of the track. `tiles` > 1 cuts it into that many tiles side by side.
std::vector<std::string> elevation_tiles(const SyntheticLine& line, double cell_m, int tiles = 1);

// One GeoTIFF of Float32 cells, row by row from the north-west corner, as bytes.
std::string geotiff(long columns, long rows, const double transform[6], int epsg, const std::vector<float>& cells,
                    float no_data);

}  // namespace scenario::testing
