/*
 * Checks how routes are picked from an OSM extract. The fixture parses `kExtract` with read_osm
 * before each test, and choose_route then builds a track from that data in one of three ways:
 * between two named stations, from a relation id, or from an explicit list of ways. The tests
 * check the node order of the track, the tags carried by each segment, and the messages returned
 * when the data cannot give a route. Two further tests cover read_osm on damaged input, along with
 * maxspeed_kmh and osm_format_of.
 */
#include "import/railway_route.h"

#include <gtest/gtest.h>

#include "import/osm_reader.h"

namespace scenario::import {
namespace {

// A small extract: a main line A - B - C drawn as three ways (the middle one
// backwards), a branch from B to D, a ring of track nowhere near, and stations.
const char* const kExtract = R"(<?xml version="1.0"?>
<osm version="0.6" generator="tests">
 <node id="1" lat="46.000" lon="10.000"><tag k="railway" v="station"/><tag k="name" v="Alpha"/></node>
 <node id="2" lat="46.005" lon="10.000"/>
 <node id="3" lat="46.010" lon="10.000"/>
 <node id="4" lat="46.015" lon="10.001"/>
 <node id="5" lat="46.020" lon="10.001"/>
 <node id="6" lat="46.015" lon="10.010"/>
 <node id="7" lat="46.0201" lon="10.0012"><tag k="railway" v="halt"/><tag k="name" v="Gamma Nord"/></node>
 <node id="8" lat="47.000" lon="11.000"/>
 <node id="9" lat="47.001" lon="11.000"/>
 <node id="10" lat="47.000" lon="11.0005"><tag k="railway" v="station"/><tag k="name" v="Island"/></node>
 <node id="11" lat="46.0153" lon="10.0101"><tag k="railway" v="station"/><tag k="name" v="Delta"/></node>
 <way id="100"><nd ref="1"/><nd ref="2"/><nd ref="3"/><tag k="railway" v="rail"/><tag k="maxspeed" v="100"/></way>
 <way id="101"><nd ref="4"/><nd ref="3"/><tag k="railway" v="rail"/><tag k="tunnel" v="yes"/><tag k="name" v="Long Tunnel"/></way>
 <way id="102"><nd ref="4"/><nd ref="5"/><tag k="railway" v="narrow_gauge"/><tag k="maxspeed" v="50 mph"/></way>
 <way id="103"><nd ref="4"/><nd ref="6"/><tag k="railway" v="rail"/></way>
 <way id="104"><nd ref="8"/><nd ref="9"/><tag k="railway" v="rail"/></way>
 <way id="105"><nd ref="5"/><nd ref="4"/><tag k="railway" v="abandoned"/></way>
 <relation id="900"><member type="way" ref="100" role=""/><member type="node" ref="7" role="stop"/>
  <member type="way" ref="101" role=""/><member type="way" ref="102" role=""/><tag k="type" v="route"/></relation>
</osm>
)";

// Lists each point's source_id in track order, so a route can be compared against the sequence of
// OSM node ids it walks.
std::vector<int64_t> nodes_of(const TrackInput& track) {
  std::vector<int64_t> nodes;
  for (const TrackPoint& p : track.points) nodes.push_back(p.source_id);
  return nodes;
}

// SetUp reparses the extract for each test; an ASSERT failing inside SetUp stops the test before
// its body uses data_.
class RailwayRoute : public ::testing::Test {
 protected:
  void SetUp() override {
    const OsmReading reading = read_osm(kExtract, "osm");
    ASSERT_FALSE(reading.failure) << reading.failure->what;
    data_ = reading.data;
  }
  OsmData data_;
};

TEST_F(RailwayRoute, ReadsRailwayWaysTheirTagsStationsAndRelations) {
  EXPECT_EQ(data_.ways.size(), 6U);  // every way with a railway tag
  // Stations and halts are both counted: nodes 1, 7, 10 and 11.
  EXPECT_EQ(data_.stations.size(), 4U);
  ASSERT_EQ(data_.relations.size(), 1U);
  // Only way members are listed here; the node member 7 with role "stop" does not appear.
  EXPECT_EQ(data_.relations[0].ways, (std::vector<int64_t>{100, 101, 102}));
  // ways[2] is way 102 under the reader's file order; its "50 mph" comes out as 80 km/h.
  EXPECT_EQ(data_.ways[2].tags.maxspeed_kmh, 80);
  EXPECT_TRUE(data_.ways[1].tags.tunnel);
  EXPECT_EQ(data_.ways[1].tags.name, "Long Tunnel");
}

TEST_F(RailwayRoute, TheShortestPathBetweenStationsFollowsTheWaysWhateverTheirDirection) {
  // The fields are from, to, relation and ways. "alpha" finds "Alpha" and "Gamma" finds the halt
  // "Gamma Nord", yet the track ends at node 5, not at the halt node 7.
  const ChosenRoute route = choose_route(data_, {"alpha", "Gamma", {}, {}}, "x.osm");
  ASSERT_TRUE(route.track) << route.messages.at(0).text;
  EXPECT_EQ(nodes_of(*route.track), (std::vector<int64_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(route.track->points[2].next.tunnel);  // 3 -> 4 lies in way 101
  // points[i].next holds the tags of the way running from point i to point i+1, so the last
  // point's next is not checked.
  EXPECT_EQ(route.track->points[0].next.maxspeed_kmh, 100);
  EXPECT_EQ(route.track->points[3].next.way_id, 102);
}

TEST_F(RailwayRoute, RelationsAndWayListsAreChainedAndTurned) {
  // The relation's ways are chained even though way 101 is drawn from 4 to 3; the node member adds
  // no point.
  const ChosenRoute by_relation = choose_route(data_, {{}, {}, 900, {}}, "x.osm");
  ASSERT_TRUE(by_relation.track);
  EXPECT_EQ(nodes_of(*by_relation.track), (std::vector<int64_t>{1, 2, 3, 4, 5}));
  // Listed from end to start, each way is turned to meet the previous one, and since all of them
  // join no message is given.
  const ChosenRoute backwards = choose_route(data_, {{}, {}, {}, {102, 101, 100}}, "x.osm");
  ASSERT_TRUE(backwards.track);
  EXPECT_EQ(nodes_of(*backwards.track), (std::vector<int64_t>{5, 4, 3, 2, 1}));
  EXPECT_TRUE(backwards.messages.empty());
}

TEST_F(RailwayRoute, SaysWhatTheDataCannotGive) {
  struct Case {
    RouteChoice choice;
    bool line;
    const char* message;
  };
  // `line` says whether a track still comes back: gaps and unknown ways in a way list give a track
  // plus a message, while bad stations or relations give none.
  const Case cases[] = {
      {{"Alpha", "Nowhere", {}, {}}, false, "no station or halt named \"Nowhere\""},
      {{"Alpha", "Island", {}, {}}, false, "no path along the railway from \"Alpha\" to \"Island\""},
      {{{}, {}, 901, {}}, false, "relation 901 is not in the extract"},
      {{{}, {}, {}, {100, 104}}, true, "ways 100 and 104 do not join: a gap of 134170 m"},
      {{{}, {}, {}, {100, 999}}, true, "way 999 is not in the extract"},
  };
  for (const Case& c : cases) {
    const ChosenRoute route = choose_route(data_, c.choice, "x.osm");
    EXPECT_EQ(route.track.has_value(), c.line) << c.message;
    ASSERT_FALSE(route.messages.empty()) << c.message;
    // Only the first message is checked, and its input is the name passed as choose_route's third
    // argument.
    EXPECT_NE(route.messages[0].text.find(c.message), std::string::npos) << route.messages[0].text;
    EXPECT_EQ(route.messages[0].input, "x.osm");
  }
}

TEST(OsmReader, TellsWhereAnExtractIsDamaged) {
  const OsmReading xml = read_osm("<osm version=\"0.6\">\n<node id=\"1\" lat=\"1\" lon=\"2\">\n</osm>", "osm");
  ASSERT_TRUE(xml.failure);
  EXPECT_EQ(xml.failure->line, 3);
  // A binary extract has no line numbers, so a PBF failure leaves line empty.
  const OsmReading pbf = read_osm(std::string(64, '\x7f'), "pbf");
  ASSERT_TRUE(pbf.failure);
  EXPECT_FALSE(pbf.failure->line);
}

TEST(OsmReader, ReadsSpeedsAsTheMapWritesThem) {
  // A bare number and "km/h" are read as given, mph is converted (50 mph gives 80), a ";" list
  // takes its first value, and words or negatives give 0.
  for (const auto& [text, kmh] : std::vector<std::pair<const char*, int>>{
           {"80", 80}, {"80 km/h", 80}, {"50 mph", 80}, {"60;80", 60}, {"none", 0}, {"signals", 0}, {"-5", 0}}) {
    EXPECT_EQ(maxspeed_kmh(text), kmh) << text;
  }
  // The format follows the name's ending: ".osm.pbf" gives pbf, ".osm.gz" gives osm.gz, and a
  // plain ".osm" gives osm.
  EXPECT_EQ(osm_format_of("a/b.osm.pbf"), "pbf");
  EXPECT_EQ(osm_format_of("b.osm.gz"), "osm.gz");
  EXPECT_EQ(osm_format_of("b.osm"), "osm");
}

}  // namespace
}  // namespace scenario::import
