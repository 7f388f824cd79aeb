/*
 * Tests ElevationModel::open over rasters built in memory by testing::geotiff: a mosaic of two
 * degree-aligned tiles, a projected UTM tile with one void, and a refused input. Heights are even
 * slopes, so bilinear sampling has an exact expected value, and each missing height is checked for
 * its cause through last_gap.
 */
#include "import/elevation_model.h"

#include <gtest/gtest.h>
#include <GeographicLib/UTMUPS.hpp>

#include <cmath>

#include "support/synthetic_line.h"

namespace scenario::import {
namespace {

constexpr float kNoData = -9999;

// A tile of whole-degree-aligned cells in WGS 84 whose heights rise evenly to the east and north.
std::string degree_tile(double west, double north, long columns, long rows, double cell) {
  // GDAL's geotransform order: west edge, cell width, no rotation, north edge, no rotation, and a
  // negative cell height because rows run south.
  const double transform[6] = {west, cell, 0, north, 0, -cell};
  std::vector<float> cells;
  for (long r = 0; r < rows; ++r) {
    for (long c = 0; c < columns; ++c) {
      const double lon = west + (static_cast<double>(c) + 0.5) * cell;
      const double lat = north - (static_cast<double>(r) + 0.5) * cell;
      // Each cell holds the slope's value at its centre, half a cell in from its corner.
      cells.push_back(static_cast<float>(1000 * (lon - 10) + 500 * (lat - 46)));
    }
  }
  return testing::geotiff(columns, rows, transform, 4326, cells, kNoData);
}

TEST(ElevationModel, TilesSideBySideAreOneMosaicSampledBilinearly) {
  std::optional<RasterFailure> failure;
  // Two tiles meeting at 10.1 E, no cell shared.
  const auto model = ElevationModel::open(
      {{"west.tif", degree_tile(10.0, 46.1, 10, 10, 0.01)}, {"east.tif", degree_tile(10.1, 46.1, 10, 10, 0.01)}},
      failure);
  ASSERT_TRUE(model) << failure->what;
  // 10.0987 and 10.1 lie between the west tile's last cell centre at 10.095 and the east tile's
  // first at 10.105, so they sample across both tiles.
  for (const GeoPoint place : {GeoPoint{46.05, 10.05}, GeoPoint{46.0333, 10.0987}, GeoPoint{46.0333, 10.1},
                               GeoPoint{46.0777, 10.1041}, GeoPoint{46.012, 10.0061}}) {
    const std::optional<double> height = model->height_at(place);
    ASSERT_TRUE(height) << place.lat << " " << place.lon;
    // An even slope is what bilinear sampling gives back exactly, seams included.
    EXPECT_NEAR(*height, 1000 * (place.lon - 10) + 500 * (place.lat - 46), 1e-3) << place.lon;
  }
  // 10.3 E lies east of both tiles, which end at 10.2.
  EXPECT_FALSE(model->height_at({46.05, 10.3}));
  EXPECT_EQ(model->last_gap(), ElevationModel::Gap::uncovered);
  // The expected size averages the cell's 0.01 degree north-south, at 111320 m a degree, with its
  // east-west width, shrunk by the cosine of 46.05 N.
  EXPECT_NEAR(model->cell_size_m(), 0.01 * 111320 * (std::cos(46.05 * 3.14159265 / 180) + 1) / 2, 1);
}

TEST(ElevationModel, ReadsAProjectedRasterAndTellsItsVoids) {
  // UTM zone 32 N around 46.5 N 10.5 E: 100 m cells, heights rising 1 m a cell to the east.
  const double transform[6] = {615000, 100, 0, 5155000, 0, -100};
  std::vector<float> cells;
  for (long r = 0; r < 50; ++r) {
    // Each cell's height is its column number, except the void at row 20, column 20.
    for (long c = 0; c < 50; ++c) cells.push_back(r == 20 && c == 20 ? kNoData : static_cast<float>(c));
  }
  std::optional<RasterFailure> failure;
  const auto model =
      ElevationModel::open({{"utm.tif", testing::geotiff(50, 50, transform, 32632, cells, kNoData)}}, failure);
  ASSERT_TRUE(model) << failure->what;
  EXPECT_NEAR(model->cell_size_m(), 100, 1e-9);
  int zone = 0;
  bool north = true;
  double easting = 0;
  double northing = 0;
  GeographicLib::UTMUPS::Forward(46.5, 10.5, zone, north, easting, northing, 32);
  const std::optional<double> height = model->height_at({46.5, 10.5});
  ASSERT_TRUE(height);
  // Column c's centre lies at easting 615000 + (c + 0.5) * 100, hence the half cell taken off.
  EXPECT_NEAR(*height, (easting - 615000) / 100 - 0.5, 1e-6);
  // Beside the void at cell (20, 20).
  GeoPoint beside_void;
  // Column 20.8, row 20.5 lies right of the void cell's centre and level with it, so sampling
  // there needs the void.
  GeographicLib::UTMUPS::Reverse(32, true, 615000 + 20.8 * 100, 5155000 - 20.5 * 100, beside_void.lat, beside_void.lon);
  EXPECT_FALSE(model->height_at(beside_void));
  EXPECT_EQ(model->last_gap(), ElevationModel::Gap::void_cell);
}

TEST(ElevationModel, RefusesWhatIsNoRaster) {
  std::optional<RasterFailure> failure;
  EXPECT_FALSE(
      ElevationModel::open({{"x.tif", degree_tile(10, 46, 2, 2, 0.1)}, {"notes.txt", "no raster here"}}, failure));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->name, "notes.txt");
  EXPECT_NE(failure->what.find("is not a raster GDAL reads"), std::string::npos);
}

}  // namespace
}  // namespace scenario::import
