// Writes the inputs of the import benchmark (scripts/import_bench.sh) into a
// folder: a 300 km synthetic line in an OSM extract of about 100 MB (the line
// among some 330,000 roads, as a regional extract holds them), and its ground
// as four GeoTIFF tiles of 30 m cells. Prints the names of the line's first
// and last stations.
//
//   write_import_inputs FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/synthetic_line.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_import_inputs FOLDER\n");
    return 1;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  scenario::testing::SyntheticLineShape shape;
  shape.length_m = 300000;
  shape.seed = 300;
  const scenario::testing::SyntheticLine line = scenario::testing::make_synthetic_line(shape);
  scenario::testing::write_osm_extract(line, (folder / "line.osm.pbf").string(), "pbf", {330000, 80});
  const std::vector<std::string> tiles = scenario::testing::elevation_tiles(line, 30, 4);
  for (size_t i = 0; i < tiles.size(); ++i) {
    std::ofstream(folder / ("ground_" + std::to_string(i + 1) + ".tif"), std::ios::binary) << tiles[i];
  }
  std::printf("%s\n%s\n", line.stations.front().name.c_str(), line.stations.back().name.c_str());
  return 0;
}
