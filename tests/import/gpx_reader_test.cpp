/*
 * Tests read_gpx on GPX text: which points it keeps, how it reads their places and heights, where
 * segments start, and how it reports the line and reason of a document it rejects.
 */
#include "import/gpx_reader.h"

#include <gtest/gtest.h>

namespace scenario::import {
namespace {

TEST(GpxReader, ReadsTrackPointsInOrderWithTheirHeightsAndJoinsSegments) {
  // Elements carry a namespace prefix, a waypoint and a route stand beside the track, lon has a
  // leading plus sign, and one height is padded with spaces.
  const GpxReading reading = read_gpx(
      "<?xml version=\"1.0\"?>\n"
      "<gpx:gpx xmlns:gpx=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\">\n"
      " <gpx:wpt lat=\"1\" lon=\"1\"/>\n"
      " <gpx:trk><gpx:trkseg>\n"
      "  <gpx:trkpt lat=\"46.5\" lon=\"+10.25\"><gpx:ele> 512.5 </gpx:ele></gpx:trkpt>\n"
      "  <gpx:trkpt lat=\"46.501\" lon=\"10.251\"/>\n"
      " </gpx:trkseg><gpx:trkseg>\n"
      "  <gpx:trkpt lat=\"-46.502\" lon=\"-10.252\"><gpx:ele>-3</gpx:ele></gpx:trkpt>\n"
      " </gpx:trkseg></gpx:trk>\n"
      " <gpx:rte><gpx:rtept lat=\"0\" lon=\"0\"/></gpx:rte>\n"
      "</gpx:gpx>\n");
  ASSERT_FALSE(reading.failure) << reading.failure->what;
  ASSERT_EQ(reading.points.size(), 3U);
  EXPECT_DOUBLE_EQ(reading.points[0].place.lat, 46.5);
  EXPECT_DOUBLE_EQ(reading.points[0].place.lon, 10.25);
  EXPECT_EQ(reading.points[0].elevation_m, 512.5);
  // A track point without <ele> has no elevation.
  EXPECT_FALSE(reading.points[1].elevation_m);
  EXPECT_EQ(reading.points[2].elevation_m, -3);
  EXPECT_EQ(reading.points[2].source_id, 3);
  // Only the second segment's start, at index 2, is listed; the first begins at 0.
  EXPECT_EQ(reading.segment_starts, std::vector<size_t>{2});
}

TEST(GpxReader, AFileOfRoutesGivesItsRoutePoints) {
  // With no track, the route points are taken, and the second route starts a segment.
  const GpxReading reading = read_gpx(
      "<gpx><rte><rtept lat=\"1\" lon=\"2\"/><rtept lat=\"3\" lon=\"4\"/></rte><rte><rtept lat=\"5\" "
      "lon=\"6\"/></rte></gpx>");
  ASSERT_FALSE(reading.failure);
  ASSERT_EQ(reading.points.size(), 3U);
  EXPECT_DOUBLE_EQ(reading.points[2].place.lon, 6);
  EXPECT_EQ(reading.segment_starts, std::vector<size_t>{2});
}

TEST(GpxReader, TellsWhereADocumentIsNotGpx) {
  struct Case {
    const char* text;
    int line;
    const char* what;
  };
  const Case cases[] = {
      {"<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"></trkseg></gpx>", 1, "mismatched tag"},
      {"<kml/>", 1, "its root element is <kml>, not <gpx>"},
      {"", 1, "no element found"},
      {"<gpx>\n<trk><trkseg>\n<trkpt lat=\"north\" lon=\"2\"/></trkseg></trk></gpx>", 3,
       "<trkpt> without a readable lat and lon"},
      {"<gpx><trk><trkseg>\n\n<trkpt lat=\"91\" lon=\"2\"/></trkseg></trk></gpx>", 3, "lies off the earth"},
      {"<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\">\n<ele>high</ele></trkpt></trkseg></trk></gpx>", 2,
       "<ele> holds \"high\", not a height in metres"},
  };
  for (const Case& c : cases) {
    const GpxReading reading = read_gpx(c.text);
    ASSERT_TRUE(reading.failure) << c.text;
    EXPECT_EQ(reading.failure->line, c.line) << c.text;
    EXPECT_NE(reading.failure->what.find(c.what), std::string::npos) << reading.failure->what;
    // A rejected document gives no points at all.
    EXPECT_TRUE(reading.points.empty());
  }
}

}  // namespace
}  // namespace scenario::import
