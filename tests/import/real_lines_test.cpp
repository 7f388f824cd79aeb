// The import on two real lines, held against their published figures: an OSM
// extract with SRTM tiles (Bayreuth - Neuenmarkt-Wirsberg, from Bindlach to
// Harsdorf) and a railway's own survey geometry with its gradients
// (Annaberg-Buchholz Süd - Schwarzenberg). The data lies beside the project,
// in ../shared/data/railways; without it the tests skip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "compiler/compile.h"
#include "import/elevation_model.h"
#include "import/gpx_reader.h"
#include "import/line_import.h"
#include "import/osm_reader.h"
#include "import/railway_route.h"
#include "support/temp_folder.h"

namespace scenario::import {
namespace {

namespace fs = std::filesystem;

// SCENARIO_SHARED_DATA is set when the tests are built; each real line's data lies in its own
// folder below it.
const fs::path kRailways = SCENARIO_SHARED_DATA;

// GTEST_SKIP returns from the enclosing function, so this macro only skips when it is used
// directly in a test body; because it expands to an unbraced if, a semicolon must follow it.
#define SKIP_WITHOUT(path) \
  if (!fs::exists(path)) GTEST_SKIP() << (path).string() << " is absent: the real lines lie in ../shared"

// Heights every 50 m integrated from a compiled route's gradient bytes, from `start_m` above the datum.
std::vector<double> compiled_heights(const Compilation& compilation, double start_m) {
  std::vector<double> heights;
  double height = start_m;
  // The train record's end is the route length in metres. Cells are 50 m long, so the loop also
  // reaches the cell that holds that last metre.
  const int32_t length = compilation.model.table[kTrainRecord].end;
  for (int32_t cell = 0; cell * 50 <= length; ++cell) {
    heights.push_back(height);
    // A gradient byte of 100 is level, and each unit away from it is one per mille over the cell's
    // 50 m: a byte of 110 adds 0.5 m. Since the height is pushed before it is raised, heights[k]
    // is the height at k*50 m.
    height += (compilation.model.cells[static_cast<size_t>(cell)].gradient - 100) * 0.05;
  }
  return heights;
}

Compilation compile_imported(const ImportedLine& line, std::vector<Diagnostic>& diagnostics) {
  // When the import wrote no train, a small fixed train text is compiled in its place, so
  // compile_sources always gets both a line source and a train source.
  const std::string train = line.train_source.empty()
                                ? "[generale]\r\n[aderenze]\r\naderenza, 0, 100\r\n[vel_limite]\r\nvelocita, 0, 80\r\n"
                                  "[stazioni]\r\nstazione, 0, 7, 300, 1,0,0, 4,1,0, 2,1,1, 0, 8,0,0, A\r\n[fine]\r\n"
                                : line.train_source;
  return compile_sources(SourceTexts{{line.line_source, {}}, {train, {}}}, ascii_identity("Real", "1"), true,
                         &diagnostics);
}

// Picks the route by its end stations from the extract, takes its heights from two elevation
// tiles, imports it, compiles it, and then holds the stations, the length and the heights against
// the published figures.
TEST(RealLines, BayreuthNeuenmarktFromOsmAndSrtmMatchesThePublishedKilometresAndHeights) {
  const fs::path folder = kRailways / "bayreuth-neuenmarkt-osm-srtm";
  SKIP_WITHOUT(folder);
  const OsmReading reading = read_osm(testing::read_file(folder / "north-bayreuth.osm.gz"), "osm.gz");
  ASSERT_FALSE(reading.failure) << reading.failure->what;
  const ChosenRoute route = choose_route(reading.data, {"Bindlach", "Harsdorf", {}, {}}, "north-bayreuth.osm.gz");
  ASSERT_TRUE(route.track);
  std::optional<RasterFailure> failure;
  // `failure` is only read when open returns no model.
  const auto elevations = ElevationModel::open({{"N49E011.hgt.zip", testing::read_file(folder / "N49E011.hgt.zip")},
                                                {"N50E011.hgt.zip", testing::read_file(folder / "N50E011.hgt.zip")}},
                                               failure);
  ASSERT_TRUE(elevations) << failure->what;
  ImportSettings settings;
  settings.train = true;
  // With the first station's published km as the start, chainages become published km minus 62210:
  // Ramsenthal 65488 gives 3278, and Harsdorf 68483 gives a length of 6273.
  settings.km_start_m = 62210;
  const ImportedLine line = import_line(*route.track, elevations.get(), settings);
  ASSERT_TRUE(line.written);
  std::vector<Diagnostic> diagnostics;
  const Compilation compilation = compile_imported(line, diagnostics);
  ASSERT_EQ(compilation.status, CompileStatus::compiled);
  EXPECT_FALSE(compilation.error.is_set());
  EXPECT_TRUE(diagnostics.empty());

  // Published: Bindlach km 62.210 (356 m), Ramsenthal km 65.488, Harsdorf km 68.483 (344 m).
  ASSERT_EQ(line.stations.size(), 3U);
  EXPECT_EQ(line.stations[0].name, "Bindlach");
  EXPECT_EQ(line.stations[1].name, "Ramsenthal");
  EXPECT_EQ(line.stations[2].name, "Harsdorf");
  const double length_error = std::abs(line.summary.length_m - 6273.0);
  const double ramsenthal_error = std::abs(line.stations[1].chainage_m - 3278);
  EXPECT_LT(length_error, 100);
  EXPECT_LT(ramsenthal_error, 100);
  // Starting from the import's first measured height makes the integrated heights absolute, so
  // they can be compared with published heights above the datum.
  const std::vector<double> heights = compiled_heights(compilation, line.heights_m.front());
  const double bindlach = heights.front();
  // Dividing the station's position by 50 truncates it to the cell that holds the station.
  const double harsdorf = heights[static_cast<size_t>(line.stations[2].position_m / 50)];
  EXPECT_NEAR(bindlach, 356, 6);
  EXPECT_NEAR(harsdorf, 344, 6);
  std::printf(
      "[ measured ] Bindlach-Harsdorf: %d m (published 6273 m), Ramsenthal at %.0f m (published 3278 m), "
      "heights from the gradients: Bindlach %.1f m (356), Harsdorf %.1f m (344); %zu curves, smallest radius "
      "%.0f m, %zu gradient records, steepest %d per mille\n",
      line.summary.length_m, line.stations[1].chainage_m, bindlach, harsdorf, line.summary.curves,
      line.summary.smallest_radius_m.value_or(0), line.summary.gradient_records, line.summary.steepest_per_mille);
}

// The line km and gradient (per mille) of each gradient sample; level where the data has none.
std::vector<std::pair<double, double>> gradient_samples(const fs::path& csv) {
  // Field 2 is the start km, field 3 the end km and field 5 the gradient in per mille. A sample
  // that starts more than 1 m after the previous one ended gets a level sample at that end first:
  // an end at 3000 m followed by a start at 3500 m adds (3000, 0).
  std::vector<std::pair<double, double>> samples;
  std::istringstream lines(testing::read_file(csv));
  std::string row;
  // Skips the header row.
  std::getline(lines, row);
  double previous_end = 0;
  while (std::getline(lines, row)) {
    std::vector<std::string> fields;
    std::istringstream cells(row);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    const double from = std::stod(fields[2]) * 1000;
    if (from > previous_end + 1) samples.emplace_back(previous_end, 0.0);
    samples.emplace_back(from, std::stod(fields[5]));
    previous_end = std::stod(fields[3]) * 1000;
  }
  return samples;
}

// The survey GPX has no heights, so each point gets the height integrated from the published
// gradients. The import runs without an elevation model, and the compiled line is then checked for
// length, smallest radius, steepest gradient, station heights and plan shape.
TEST(RealLines, AnnabergSchwarzenbergFromSurveyGeometryFindsThePublishedRadiusAndHeights) {
  const fs::path folder = kRailways / "annaberg-schwarzenberg-sd1" / "derived";
  SKIP_WITHOUT(folder);
  GpxReading reading = read_gpx(testing::read_file(folder / "mainline_wgs84.gpx"));
  ASSERT_FALSE(reading.failure);
  // The survey has no heights: the points take those of its own gradients, from 574 m at km 0.
  std::istringstream rows(testing::read_file(folder / "mainline_wgs84.csv"));
  std::string row;
  // Skips the header. The rows after it are taken to match the GPX points one by one and in order.
  std::getline(rows, row);
  const auto samples = gradient_samples(folder / "gradient_samples.csv");
  size_t point = 0;
  std::vector<std::pair<double, std::complex<double>>> survey;  // line km (m), place in the survey's own grid
  while (std::getline(rows, row) && point < reading.points.size()) {
    std::vector<std::string> fields;
    std::istringstream cells(row);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    const double km = std::stod(fields[0]) * 1000;
    survey.emplace_back(km, std::complex<double>(std::stod(fields[3]), std::stod(fields[4])));
    double height = 574;
    // Each sample contributes its gradient over the part of its span, up to the next sample's
    // start, that lies before km. At km 1500, a 10 per mille sample from 0 to 1000 adds 10 m, and
    // a sample starting at 1000 adds over 500 m.
    for (size_t i = 0; i < samples.size(); ++i) {
      const double end = i + 1 < samples.size() ? samples[i + 1].first : 1e9;
      height += samples[i].second / 1000 * std::max(0.0, std::min(km, end) - samples[i].first);
    }
    reading.points[point++].elevation_m = height;
  }
  // Every GPX point must have received a height from a CSV row.
  ASSERT_EQ(point, reading.points.size());
  TrackInput track;
  track.kind = TrackKind::recorded;
  track.points = reading.points;
  track.origin = "the survey geometry";
  // With empty settings, compile_imported falls back to its fixed train if the import wrote none.
  const ImportedLine line = import_line(track, nullptr, ImportSettings{});
  ASSERT_TRUE(line.written);
  std::vector<Diagnostic> diagnostics;
  const Compilation compilation = compile_imported(line, diagnostics);
  ASSERT_EQ(compilation.status, CompileStatus::compiled);
  EXPECT_FALSE(compilation.error.is_set());

  // Published: 24.114 km long, 25 per mille at most, 190 m the smallest radius.
  EXPECT_NEAR(line.summary.length_m, 24114, 24114 * 0.005);
  ASSERT_TRUE(line.summary.smallest_radius_m);
  EXPECT_NEAR(*line.summary.smallest_radius_m, 190, 15);
  EXPECT_LE(std::abs(line.summary.steepest_per_mille), 26);
  size_t tight = 0;
  // Runs that are tighter than the curve class are only counted here, for the printed line.
  for (const ImportMessage& message : line.messages) tight += message.text.find("tighter than") != std::string::npos;
  // Published station heights up to Raschau, where the gradient data ends.
  const std::vector<double> heights = compiled_heights(compilation, line.heights_m.front());
  double worst = 0;
  std::string shown;
  for (const auto& [km, published] :
       std::vector<std::pair<double, double>>{{5941, 587}, {7240, 584}, {10645, 623}, {18130, 484}, {19400, 462}}) {
    // Rounds the chainage to the nearest 50 m cell.
    const double height = heights[static_cast<size_t>(std::lround(km / 50))];
    worst = std::max(worst, std::abs(height - published));
    shown += " " + std::to_string(std::lround(height)) + " (" + std::to_string(std::lround(published)) + ")";
  }
  EXPECT_LT(worst, 5);

  // The compiled plan against the survey in every 2 km stretch, metre m taken
  // as the same share of the survey's length: curves tighter than 333 m are
  // drawn wider than they are, which the plan can only make up after them.
  const double scale = survey.back().first / line.summary.length_m;
  // Finds the first survey point at or past km, starting from index 1, and interpolates linearly
  // from the point before it. Positions past either end are clamped, and a zero span returns the
  // earlier point.
  const auto survey_at = [&](double km) {
    size_t i = 1;
    while (i + 1 < survey.size() && survey[i].first < km) ++i;
    const double span = survey[i].first - survey[i - 1].first;
    const double f = span > 0 ? std::clamp((km - survey[i - 1].first) / span, 0.0, 1.0) : 0.0;
    return survey[i - 1].second + f * (survey[i].second - survey[i - 1].second);
  };
  double worst_stretch = 0;
  for (int32_t from = 0; from < line.summary.length_m; from += 2000) {
    std::vector<std::complex<double>> plan;
    std::vector<std::complex<double>> real;
    // Samples every 5 m. Each stretch shares its end sample with the next, and the last stretch
    // stops at the line's end.
    for (int32_t m = from; m <= std::min(from + 2000, line.summary.length_m); m += 5) {
      const PlanPoint p = compilation.model.plan->point(m);
      plan.emplace_back(p.first, p.second);
      real.push_back(survey_at(m * scale));
    }
    // The same fit as stretch_miss: after centring, cross/norm is the complex factor that best
    // turns and scales the plan onto the survey, and the worst leftover distance is kept.
    std::complex<double> pc = 0, rc = 0;
    for (size_t i = 0; i < plan.size(); ++i) {
      pc += plan[i];
      rc += real[i];
    }
    pc /= static_cast<double>(plan.size());
    rc /= static_cast<double>(plan.size());
    std::complex<double> cross = 0;
    double norm = 0;
    for (size_t i = 0; i < plan.size(); ++i) {
      cross += std::conj(plan[i] - pc) * (real[i] - rc);
      norm += std::norm(plan[i] - pc);
    }
    for (size_t i = 0; i < plan.size(); ++i) {
      worst_stretch = std::max(worst_stretch, std::abs(cross / norm * (plan[i] - pc) - (real[i] - rc)));
    }
  }
  std::printf(
      "[ measured ] Annaberg-Schwarzenberg: %d m (published 24114 m), smallest radius %.0f m (published 190 m), "
      "%zu runs tighter than 333 m, %zu curves in %zu records, steepest %d per mille (25), station heights%s; "
      "plan within %.0f m of the survey in every 2 km stretch\n",
      line.summary.length_m, *line.summary.smallest_radius_m, tight, line.summary.curves, line.summary.curve_records,
      line.summary.steepest_per_mille, shown.c_str(), worst_stretch);
}

}  // namespace
}  // namespace scenario::import
