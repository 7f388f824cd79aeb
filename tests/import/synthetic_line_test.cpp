// The import measured against lines whose truth is known metre by metre: the
// compiled plan against the true track in every 2 km stretch, the route
// length, the heights integrated from the compiled gradients, the tunnel's
// mountain section and the stations, from an OSM extract (XML and PBF) with a
// 30 m elevation raster and from a noisy GPS track with its own heights.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "compiler/compile.h"
#include "import/elevation_model.h"
#include "import/gpx_reader.h"
#include "import/line_import.h"
#include "import/osm_reader.h"
#include "import/railway_route.h"
#include "support/synthetic_line.h"
#include "support/temp_folder.h"

namespace scenario::import {
namespace {

using testing::SyntheticLine;

// Holds what measure finds when it compares a compiled import with the synthetic truth; print
// reports it and the tests set limits on it.
struct Measured {
  double worst_stretch_m = 0;  // the plan's furthest miss in any 2 km stretch, after alignment
  double length_error = 0;     // relative
  double worst_height_m = 0;
  size_t gradient_records = 0;
  // The number of sections in the truth, which bounds gradient_records to twice as many.
  size_t true_sections = 0;
  // True only if every 50 m cell that overlaps the tunnel has mountain type 2.
  bool tunnel_covered = false;
  double worst_station_m = 0;
  size_t stations = 0;
  std::vector<Diagnostic> diagnostics;
  // Also requires that no diagnostic at all was given, not even a warning.
  bool compiled_cleanly = false;
  bool compiled_without_error = false;
};

// The furthest a plan stretch lies from the truth once turned, moved and scaled onto it.
double stretch_miss(const std::vector<std::complex<double>>& plan, const std::vector<std::complex<double>>& truth) {
  // Both point sets are centred on their means, so that shift drops out of the fit.
  std::complex<double> plan_centre = 0;
  std::complex<double> truth_centre = 0;
  for (size_t i = 0; i < plan.size(); ++i) {
    plan_centre += plan[i];
    truth_centre += truth[i];
  }
  plan_centre /= static_cast<double>(plan.size());
  truth_centre /= static_cast<double>(plan.size());
  std::complex<double> cross = 0;
  double norm = 0;
  for (size_t i = 0; i < plan.size(); ++i) {
    cross += std::conj(plan[i] - plan_centre) * (truth[i] - truth_centre);
    norm += std::norm(plan[i] - plan_centre);
  }
  // cross/norm is the complex factor a that minimises the sum of |a(p - pc) - (t - tc)|², one
  // rotation and scale for the whole stretch. When the truth is i times the plan, a = i and the
  // miss is 0. A norm of 0, where all plan points coincide, falls back to 1.
  const std::complex<double> turn_and_scale = norm > 0 ? cross / norm : 1.0;
  double worst = 0;
  for (size_t i = 0; i < plan.size(); ++i) {
    worst = std::max(worst, std::abs(turn_and_scale * (plan[i] - plan_centre) - (truth[i] - truth_centre)));
  }
  return worst;
}

// Compiles the imported line and train and records the diagnostics. If compilation fails, it
// returns at once, leaving the measures at their defaults (zero, false, no stations), so the later
// checks fail rather than read a missing model.
Measured measure(const SyntheticLine& truth, const ImportedLine& imported) {
  Measured m;
  std::vector<Diagnostic> diagnostics;
  const Compilation compilation = compile_sources(SourceTexts{{imported.line_source, {}}, {imported.train_source, {}}},
                                                  ascii_identity("Synthetic", "1"), true, &diagnostics);
  m.diagnostics = diagnostics;
  m.compiled_without_error = compilation.status == CompileStatus::compiled && !compilation.error.is_set();
  m.compiled_cleanly = m.compiled_without_error && diagnostics.empty();
  if (compilation.status != CompileStatus::compiled) return m;
  const RouteModel& model = compilation.model;
  const int32_t length = model.table[kTrainRecord].end;
  m.length_error = std::abs(length - truth.length_m) / truth.length_m;

  // Holding to the shorter length keeps truth.x, truth.y and truth.height, which are indexed per
  // metre, within range.
  const int32_t last = std::min<int32_t>(length, static_cast<int32_t>(truth.length_m));
  for (int32_t from = 0; from < last; from += 2000) {
    std::vector<std::complex<double>> plan;
    std::vector<std::complex<double>> real;
    for (int32_t metre = from; metre <= std::min(from + 2000, last); metre += 5) {
      const PlanPoint p = model.plan->point(metre);
      plan.emplace_back(p.first, p.second);
      real.emplace_back(truth.x[static_cast<size_t>(metre)], truth.y[static_cast<size_t>(metre)]);
    }
    m.worst_stretch_m = std::max(m.worst_stretch_m, stretch_miss(plan, real));
    // Setting SHOW_STRETCHES prints the miss of each stretch.
    if (std::getenv("SHOW_STRETCHES")) std::printf("  stretch %d: %.1f m\n", from, stretch_miss(plan, real));
  }

  // Heights from the start's measured height and the cells' gradients, 50 m a cell.
  double height = imported.heights_m.front();
  // Each height is compared before the cell's gradient is added, so cell k is checked at k*50 m.
  for (int32_t cell = 0; cell * 50 <= last; ++cell) {
    m.worst_height_m = std::max(m.worst_height_m, std::abs(height - truth.height[static_cast<size_t>(cell * 50)]));
    height += (model.cells[static_cast<size_t>(cell)].gradient - 100) * 0.05;
  }
  m.gradient_records = imported.gradients.size();
  m.true_sections = truth.sections.size();

  m.tunnel_covered = true;
  // Covers the cells from floor(start/50) while the cell's start is below the tunnel's end: a
  // tunnel from 1230 to 1810 checks cells 24 to 36.
  for (auto cell = static_cast<size_t>(truth.tunnel_start_m / 50); static_cast<double>(cell * 50) < truth.tunnel_end_m;
       ++cell) {
    m.tunnel_covered = m.tunnel_covered && model.cells[cell].mountain_type == 2;
  }

  m.stations = imported.stations.size();
  for (const ImportedStation& station : imported.stations) {
    double nearest = 1e9;
    // Each imported station is matched with the nearest true chainage, and the worst of those
    // distances is kept.
    for (const auto& real : truth.stations) nearest = std::min(nearest, std::abs(station.position_m - real.chainage_m));
    m.worst_station_m = std::max(m.worst_station_m, nearest);
  }
  return m;
}

void print(const char* what, const Measured& m) {
  std::printf(
      "[ measured ] %s: plan within %.1f m in every 2 km stretch, length off by %.3f %%, heights within %.2f m, "
      "%zu gradient records for %zu sections, tunnel %s, %zu stations within %.0f m\n",
      what, m.worst_stretch_m, m.length_error * 100, m.worst_height_m, m.gradient_records, m.true_sections,
      m.tunnel_covered ? "covered" : "NOT covered", m.stations, m.worst_station_m);
}

ImportSettings settings_with_train() {
  ImportSettings settings;
  settings.train = true;
  settings.name = "Synthetic";
  return settings;
}

ImportedLine import_osm(const SyntheticLine& truth, const std::string& format, const std::vector<std::string>& tiles) {
  testing::TempFolder folder;
  const std::string path = folder.file("line." + format);
  testing::write_osm_extract(truth, path, format);
  const OsmReading reading = read_osm(testing::read_file(path), format);
  EXPECT_FALSE(reading.failure) << reading.failure->what;
  const ChosenRoute route =
      choose_route(reading.data, {truth.stations.front().name, truth.stations.back().name, {}, {}}, path);
  EXPECT_TRUE(route.track.has_value());
  std::vector<RasterInput> rasters;
  for (size_t i = 0; i < tiles.size(); ++i) rasters.push_back({"tile" + std::to_string(i) + ".tif", tiles[i]});
  std::optional<RasterFailure> failure;
  const std::unique_ptr<ElevationModel> elevations = ElevationModel::open(rasters, failure);
  EXPECT_TRUE(elevations) << failure->what;
  return import_line(*route.track, elevations.get(), settings_with_train());
}

class SyntheticLines : public ::testing::TestWithParam<uint32_t> {};

// Each seed builds one truth and one set of 30 m tiles, and the same data is imported through both
// the XML and the PBF reader.
TEST_P(SyntheticLines, FromOsmWithAThirtyMetreRasterTheCompiledLineFollowsTheTruth) {
  testing::SyntheticLineShape shape;
  shape.seed = GetParam();
  const SyntheticLine truth = testing::make_synthetic_line(shape);
  const std::vector<std::string> tiles = testing::elevation_tiles(truth, 30, 2);
  for (const std::string format : {"osm", "pbf"}) {
    const ImportedLine imported = import_osm(truth, format, tiles);
    ASSERT_TRUE(imported.written);
    const Measured m = measure(truth, imported);
    print(("seed " + std::to_string(GetParam()) + ", OSM " + format).c_str(), m);
    // The synthetic line's speed limits (80 to 120 km/h) are drawn without
    // regard to its curves (radii from 333 m): where a curve is sharper than
    // its speed allows, the curve rule says so. Nothing else may be told.
    EXPECT_TRUE(m.compiled_without_error);
    for (const Diagnostic& d : m.diagnostics) {
      EXPECT_EQ(code_name(d), "curve-too-fast") << d.message;
    }
    EXPECT_LE(m.worst_stretch_m, 15);
    EXPECT_LE(m.length_error, 0.002);
    EXPECT_LE(m.worst_height_m, 3);
    EXPECT_LE(m.gradient_records, 2 * m.true_sections);
    EXPECT_TRUE(m.tunnel_covered);
    EXPECT_EQ(m.stations, truth.stations.size());
    EXPECT_LE(m.worst_station_m, 50);
  }
}

TEST_P(SyntheticLines, FromANoisyGpsTrackTheCompiledLineFollowsTheTruth) {
  testing::SyntheticLineShape shape;
  shape.seed = GetParam();
  const SyntheticLine truth = testing::make_synthetic_line(shape);
  // The track comes from the truth itself, with a noise seed that varies with the parameter;
  // heights come from the track, so no elevation model is given.
  const GpxReading reading = read_gpx(testing::gpx_track(truth, GetParam() * 31, 2.0, 1.0));
  ASSERT_FALSE(reading.failure);
  TrackInput track;
  track.kind = TrackKind::recorded;
  track.points = reading.points;
  track.origin = "a synthetic GPS track";
  const ImportedLine imported = import_line(track, nullptr, settings_with_train());
  ASSERT_TRUE(imported.written);
  const Measured m = measure(truth, imported);
  print(("seed " + std::to_string(GetParam()) + ", GPX").c_str(), m);
  // A GPS track names no stations: the skeleton's only word is that it has none.
  EXPECT_TRUE(m.compiled_cleanly || (m.diagnostics.size() == 1 && m.diagnostics[0].severity == Severity::warning));
  for (const Diagnostic& d : m.diagnostics) std::printf("  %s\n", d.message.c_str());
  // The limits are looser than for OSM, 25 m and 0.5 %, because the points are noisy.
  EXPECT_LE(m.worst_stretch_m, 25);
  EXPECT_LE(m.length_error, 0.005);
  EXPECT_LE(m.worst_height_m, 3);
}

// Each of the three seeds runs both tests.
INSTANTIATE_TEST_SUITE_P(Seeds, SyntheticLines, ::testing::Values(1U, 2U, 3U));

}  // namespace
}  // namespace scenario::import
