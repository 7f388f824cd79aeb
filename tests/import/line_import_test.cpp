// What an import tells about the data it was given, and what it refuses.

#include "import/line_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "import/elevation_model.h"
#include "support/synthetic_line.h"

namespace scenario::import {
namespace {

// A line north from 46 N 10 E: `points` of (metres north, metres east, height or none).
TrackInput track_of(const std::vector<std::array<double, 3>>& points, TrackKind kind = TrackKind::map) {
  TrackInput track;
  track.kind = kind;
  track.origin = "a test line";
  for (size_t i = 0; i < points.size(); ++i) {
    TrackPoint p;
    p.place = {46 + points[i][0] / 111195, 10 + points[i][1] / (111195 * std::cos(46 * 3.14159265358979 / 180))};
    if (!std::isnan(points[i][2])) p.elevation_m = points[i][2];
    p.source_id = static_cast<int64_t>(i + 1);
    track.points.push_back(p);
  }
  return track;
}

std::string messages_of(const ImportedLine& line) {
  std::string text;
  for (const ImportMessage& m : line.messages) text += render_message(m);
  return text;
}

const double kNone = std::numeric_limits<double>::quiet_NaN();

TEST(LineImport, RefusesWhatNoRouteCanHold) {
  struct Case {
    TrackInput track;
    const char* message;
  };
  const Case cases[] = {
      {track_of({{0, 0, kNone}}), "the line needs at least two points"},
      {track_of({{0, 0, kNone}, {60, 0, kNone}}), "it needs at least 100 m"},
      {track_of({{0, 0, kNone}, {1200000, 0, kNone}}), "a route holds at most 1000000 m"},
  };
  for (const Case& c : cases) {
    ImportSettings settings;
    settings.track_input = "t.gpx";
    const ImportedLine line = import_line(c.track, nullptr, settings);
    EXPECT_FALSE(line.written) << c.message;
    EXPECT_NE(messages_of(line).find(c.message), std::string::npos) << messages_of(line);
    EXPECT_EQ(messages_of(line).rfind("t.gpx: error: ", 0), 0U) << messages_of(line);
  }
}

TEST(LineImport, TellsWhatTheDataCannotGive) {
  // A line whose points stand 179 m apart in a curve, whose heights leap 60 m
  // in 100 m, and which ends in a bend of 200 m radius.
  std::vector<std::array<double, 3>> points;
  for (int k = 0; k <= 10; ++k) points.push_back({k * 100.0, 0, 400});
  points.push_back({1100, 0, 460});
  for (int k = 1; k <= 4; ++k) {
    const double a = k * 0.3;
    points.push_back({1100 + 600 * std::sin(a), 600 - 600 * std::cos(a), 460});
  }
  for (int k = 1; k <= 10; ++k) {
    const double heading = 1.2 + k * 0.05;
    points.push_back({points.back()[0] + 10 * std::cos(heading), points.back()[1] + 10 * std::sin(heading), 460});
  }
  ImportSettings settings;
  settings.track_input = "t.gpx";
  settings.train = true;
  const ImportedLine line = import_line(track_of(points, TrackKind::recorded), nullptr, settings);
  ASSERT_TRUE(line.written) << messages_of(line);
  const std::string told = messages_of(line);
  for (const char* expected :
       {" m apart from ", "is not reliable", "tighter than the tightest curve class (333 m)",
        "outside the format's -100 to 155; written as 155", "no station or halt within 300 m of the line"}) {
    EXPECT_NE(told.find(expected), std::string::npos) << expected << "\n" << told;
  }
}

TEST(LineImport, AnElevationModelWithVoidsOrWithoutTheLineIsTold) {
  // Heights rising 1 m a cell to the east, in WGS 84 cells of 0.001 degrees, with a column of voids.
  const double transform[6] = {9.99, 0.001, 0, 46.05, 0, -0.001};
  std::vector<float> cells;
  for (long r = 0; r < 100; ++r) {
    for (long c = 0; c < 60; ++c) cells.push_back(r >= 30 && r < 40 ? -9999.0F : static_cast<float>(c));
  }
  std::optional<RasterFailure> failure;
  const auto model =
      ElevationModel::open({{"g.tif", testing::geotiff(60, 100, transform, 4326, cells, -9999)}}, failure);
  ASSERT_TRUE(model);
  ImportSettings settings;
  settings.elevation_input = "g.tif";
  // From 46.0 N north to 46.04 N along 10 E: the voids lie at 46.01 to 46.02 N.
  const ImportedLine line = import_line(track_of({{0, 0, kNone}, {4400, 0, kNone}}), model.get(), settings);
  ASSERT_TRUE(line.written);
  EXPECT_NE(messages_of(line).find("g.tif: warning: the elevation model has voids from "), std::string::npos)
      << messages_of(line);
  // 45 N lies south of the raster.
  TrackInput south = track_of({{0, 0, kNone}, {4400, 0, kNone}});
  for (TrackPoint& p : south.points) p.place.lat -= 1;
  const ImportedLine nowhere = import_line(south, model.get(), settings);
  EXPECT_FALSE(nowhere.written);
  EXPECT_NE(messages_of(nowhere).find("g.tif: error: the elevation model covers none of the line"), std::string::npos)
      << messages_of(nowhere);
}

}  // namespace
}  // namespace scenario::import
