// `scenario_tool import` as an author runs it: a line from an OSM extract and
// an elevation raster, the compile command it prints run as printed, the
// route sheet drawn from what it compiled; and every way it refuses or warns.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/compiled_scenarios.h"
#include "support/run_program.h"
#include "support/synthetic_line.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

using testing::run_tool;

// An 8 km line in an extract, with its ground as one raster, in a folder of its own.
class ImportCommand : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, so every test shares one synthetic line and one
  // folder holding the extract, the raster and the track; SaysWhyItWritesNothing also adds
  // broken.gpx and there.txt to that same folder, and they stay there for any test that runs after
  // it.
  static void SetUpTestSuite() {
    testing::SyntheticLineShape shape;
    // The length and the station spacing feed what the tests expect, such as "stations: 4" and the
    // 8000 m length, so changing the shape may move those expectations.
    shape.length_m = 8000;
    shape.seed = 11;
    shape.station_spacing_m = 2500;
    // Raw pointers, created here and deleted in TearDownTestSuite, because the shared data must
    // outlive each per-test fixture object.
    line_ = new testing::SyntheticLine(testing::make_synthetic_line(shape));
    folder_ = new testing::TempFolder();
    testing::write_osm_extract(*line_, folder_->file("line.osm.pbf"), "pbf");
    // Only the first tile is written, so the import reads the ground as a single raster file.
    testing::write_file(folder_->path() / "ground.tif", testing::elevation_tiles(*line_, 30).front());
    testing::write_file(folder_->path() / "track.gpx", testing::gpx_track(*line_, 3, 2.0, 1.0));
  }
  static void TearDownTestSuite() {
    delete folder_;
    delete line_;
  }
  static testing::SyntheticLine* line_;
  static testing::TempFolder* folder_;
};

// Null until SetUpTestSuite runs.
testing::SyntheticLine* ImportCommand::line_ = nullptr;
testing::TempFolder* ImportCommand::folder_ = nullptr;

// The output names are relative, and the tool runs with out.path() as its working folder, so
// line.txt, train.txt and map.svg all land in that fresh folder.
TEST_F(ImportCommand, WritesSourcesThatThePrintedCommandCompilesAndPlotDraws) {
  const testing::TempFolder out;
  const auto import = run_tool({"import",
                                "--osm",
                                folder_->file("line.osm.pbf"),
                                "--from",
                                line_->stations.front().name,
                                "--to",
                                line_->stations.back().name,
                                "--dem",
                                folder_->file("ground.tif"),
                                "--line",
                                "line.txt",
                                "--train",
                                "train.txt",
                                "--name",
                                "Aldano - Pian del Sole",
                                "--km-start",
                                "12.5",
                                "--report",
                                "--map",
                                "map.svg"},
                               out.path());
  ASSERT_EQ(import.status, 0) << import.error_text;
  // A clean import must print nothing at all on standard error, so any warning fails this test.
  EXPECT_EQ(import.error_text, "");
  // The true line is 8000 m long.
  const size_t length_at = import.output_text.find("length: ");
  ASSERT_NE(length_at, std::string::npos) << import.output_text;
  // The 8 skips the "length: " label itself, and stod reads the number that follows; the margin of
  // 16 m is 0.2% of 8000.
  EXPECT_NEAR(std::stod(import.output_text.substr(length_at + 8)), 8000, 16) << import.output_text;
  EXPECT_NE(import.output_text.find("tunnels: 1 (1400 m)\n"), std::string::npos) << import.output_text;
  EXPECT_NE(import.output_text.find("stations: 4\n"), std::string::npos) << import.output_text;
  const std::string line = testing::read_file(out.path() / "line.txt");
  // The --km-start of 12.5 appears as 12500, in metres, and the last field is 0 when no
  // --km-direction is given.
  EXPECT_NE(line.find("progressiva chilometrica uno,    0,    12500,    0\r\n"), std::string::npos);
  EXPECT_NE(line.find("montagna,    3300,    4700,  12\r\n"), std::string::npos) << line;
  EXPECT_NE(line.find("cartello_indicatore,    3250,   (Galleria                )(Galleria del Monte Verde)\r\n"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("cartello_indicatore,    4650,   (Fine    )(Galleria)\r\n"), std::string::npos) << line;
  // The station's name in Windows-1252, as the compiled table keeps it.
  EXPECT_NE(testing::read_file(out.path() / "train.txt").find("Citt\xe0 Alta\r\n"), std::string::npos);
  EXPECT_NE(testing::read_file(out.path() / "map.svg").find("<polyline"), std::string::npos);

  // The compile command is whatever follows the last newline plus two-space indent; the 3 skips
  // those three characters. It then runs through /bin/sh, so its quoting is tested the way a user
  // pasting it would meet it.
  const std::string printed = import.output_text.substr(import.output_text.rfind("\n  ") + 3);
  const auto compile = testing::run_program("/bin/sh", {"-c", printed}, out.path().string());
  ASSERT_EQ(compile.status, 0) << printed << "\n" << compile.error_text;
  // rfind from position 0 returning 0 means the text starts with that prefix.
  EXPECT_EQ(compile.error_text.rfind("compiled: route ", 0), 0U) << compile.error_text;
  const auto check = run_tool({"check", "--strict", "--line", "line.txt", "--train", "train.txt"}, out.path());
  EXPECT_EQ(check.status, 0) << check.error_text;
  const auto plot = run_tool({"plot", ".", "-o", "sheet.png"}, out.path());
  ASSERT_EQ(plot.status, 0) << plot.error_text;
  // The 10000-byte floor only rules out an empty or near-empty image.
  EXPECT_GT(fs::file_size(out.path() / "sheet.png"), 10000U);
}

// The track's own heights stand in for a raster; with --reverse, --km-start 20 and --km-direction
// down, the milestone line reads 20000 and ends in 1.
TEST_F(ImportCommand, AGpsTrackWithItsOwnHeightsNeedsNoRaster) {
  const testing::TempFolder out;
  const auto import = run_tool({"import", "--gpx", folder_->file("track.gpx"), "--line", "line.txt", "--reverse",
                                "--km-start", "20", "--km-direction", "down"},
                               out.path());
  ASSERT_EQ(import.status, 0) << import.error_text;
  const std::string line = testing::read_file(out.path() / "line.txt");
  EXPECT_NE(line.find("progressiva chilometrica uno,    0,    20000,    1\r\n"), std::string::npos);
  EXPECT_NE(line.find("heights from the points' <ele>"), std::string::npos);
}

// Each case must exit with status 1, name its reason, and leave no l.txt. The third line of
// broken.gpx holds a trkpt whose lat is "x", which is where the expected ":3:1:" position comes
// from.
TEST_F(ImportCommand, SaysWhyItWritesNothing) {
  testing::write_file(folder_->path() / "broken.gpx", "<gpx>\n<trk><trkseg>\n<trkpt lat=\"x\" lon=\"1\"/>\n</gpx>");
  testing::write_file(folder_->path() / "there.txt", "keep me");
  const std::string osm = folder_->file("line.osm.pbf");
  const std::string broken = folder_->file("broken.gpx");
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--line", "l.txt"}, "give the line as --osm FILE or as --gpx FILE, one of the two"},
      {{"--osm", osm, "--line", "l.txt"}, "with --osm, choose the line one way"},
      {{"--osm", osm, "--from", "Aldano", "--line", "l.txt"}, "--from and --to go together"},
      {{"--gpx", broken, "--relation", "4", "--line", "l.txt"}, "a GPS track is the line itself"},
      {{"--gpx", broken, "--line", "l.txt"}, broken + ":3:1: error: <trkpt> without a readable lat and lon\n"},
      {{"--osm", osm, "--from", "Aldano", "--to", "Atlantis", "--line", "l.txt"},
       osm + ": error: no station or halt named \"Atlantis\""},
      {{"--osm", osm, "--relation", "77", "--line", "l.txt"}, "relation 77 is not in the extract"},
      {{"--osm", osm, "--ways", "1,2", "--line", "l.txt", "--km-direction", "sideways"},
       "--km-direction is up or down"},
      {{"--osm", osm, "--ways", "1", "--dem", folder_->file("there.txt"), "--line", "l.txt"},
       "there.txt: error: is not a raster GDAL reads"},
      {{"--osm", osm, "--ways", "1", "--line", folder_->file("there.txt")}, "is already there; nothing written"},
  };
  for (const Case& c : cases) {
    // Every case's arguments are put after the subcommand name.
    std::vector<std::string> arguments = {"import"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const auto run = run_tool(arguments, folder_->path());
    EXPECT_EQ(run.status, 1) << c.message << "\n" << run.error_text;
    EXPECT_NE(run.error_text.find(c.message), std::string::npos) << run.error_text;
    // Checked after every case, so the first case that writes l.txt is the one that fails.
    EXPECT_FALSE(fs::exists(folder_->path() / "l.txt"));
  }
  // The last case names there.txt as the output, so its contents must survive the refusal.
  EXPECT_EQ(testing::read_file(folder_->path() / "there.txt"), "keep me");
}

// Ways that do not join and a missing --dem are both only warnings: the status is still 0 and the
// line is written.
TEST_F(ImportCommand, WarnsOfWaysThatDoNotJoinAndWritesTheLineAnyway) {
  const testing::TempFolder out;
  // Ways 1 and 3 with way 2 between them left out.
  const auto import =
      run_tool({"import", "--osm", folder_->file("line.osm.pbf"), "--ways", "1,3", "--line", "l.txt"}, out.path());
  EXPECT_EQ(import.status, 0) << import.error_text;
  EXPECT_NE(import.error_text.find(": warning: ways 1 and 3 do not join: a gap of "), std::string::npos)
      << import.error_text;
  EXPECT_NE(import.error_text.find("no heights: give --dem"), std::string::npos);
  EXPECT_TRUE(fs::exists(out.path() / "l.txt"));
}

}  // namespace
}  // namespace scenario
