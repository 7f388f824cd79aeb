/*
 * Parses GPX bytes with Expat into a GpxReading of points and segment boundaries. Expat's static
 * callbacks forward to start, end and on_text. These track element depth, check that the root is
 * gpx, and collect trkpt and rtept points into separate track and route lists along with the text
 * of each point's ele. The first error stops the parser and is kept with its line and column. read
 * then prefers track points to route points and numbers them from 1; read_gpx builds a fresh
 * GpxParser for each call.
 */
#include "import/gpx_reader.h"

#include <expat.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace scenario::import {
namespace {

// The element's own name, whatever namespace prefix the file gives it.
std::string_view local_name(const char* name) {
  // "gpx:trkpt" and "trkpt" both give "trkpt"; attribute names pass through it too.
  const std::string_view full(name);
  const size_t colon = full.rfind(':');
  return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// Surrounding whitespace and a single leading '+' (which from_chars rejects) are stripped. The
// rest must parse whole, so "12 m" and "" give none, and from_chars' "inf" is refused by isfinite.
std::optional<double> number_in(std::string_view text) {
  while (!text.empty() && std::strchr(" \t\r\n", text.front())) text.remove_prefix(1);
  while (!text.empty() && std::strchr(" \t\r\n", text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

class GpxParser {
 public:
  // The parser's user data is this object, so the static callbacks can reach it; copying is
  // deleted because the object owns the Expat parser.
  GpxParser() : parser_(XML_ParserCreate(nullptr)) {
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &GpxParser::on_start, &GpxParser::on_end);
    XML_SetCharacterDataHandler(parser_, &GpxParser::on_text);
  }
  ~GpxParser() { XML_ParserFree(parser_); }
  GpxParser(const GpxParser&) = delete;
  GpxParser& operator=(const GpxParser&) = delete;

  GpxReading read(std::string_view bytes) {
    // Expat takes its input in pieces whose length fits an int.
    constexpr size_t kPiece = size_t{1} << 30;
    do {
      const size_t piece = std::min(bytes.size(), kPiece);
      // The do-while makes even an empty input get one final XML_Parse call.
      const bool last = piece == bytes.size();
      if (XML_Parse(parser_, bytes.data(), static_cast<int>(piece), last) == XML_STATUS_ERROR) {
        // Stopping from a handler makes XML_Parse report an error too; the guard keeps the
        // handler's own message in place of Expat's.
        if (!failure_) fail(XML_ErrorString(XML_GetErrorCode(parser_)));
        break;
      }
      bytes.remove_prefix(piece);
    } while (!bytes.empty());
    if (!failure_ && !seen_gpx_) fail("not a GPX document: its root element is not <gpx>");
    GpxReading reading;
    reading.failure = failure_;
    if (failure_) return reading;
    // Track points when there are any; a file of routes only gives its route points.
    Collected& used = track_.points.empty() ? route_ : track_;
    reading.points = std::move(used.points);
    reading.segment_starts = std::move(used.segment_starts);
    for (size_t i = 0; i < reading.points.size(); ++i) reading.points[i].source_id = static_cast<int64_t>(i) + 1;
    return reading;
  }

 private:
  // start_segment records a boundary only after at least one point and never twice at the same
  // index: a 3-point trkseg, an empty trkseg and another trkseg give {3}.
  struct Collected {
    std::vector<TrackPoint> points;
    std::vector<size_t> segment_starts;
    void start_segment() {
      if (!points.empty() && (segment_starts.empty() || segment_starts.back() != points.size())) {
        segment_starts.push_back(points.size());
      }
    }
  };

  void fail(const std::string& what) {
    if (failure_) return;
    // Expat's column is 0-based and is shifted to be 1-based; its line already is.
    failure_ = GpxFailure{static_cast<int>(XML_GetCurrentLineNumber(parser_)),
                          static_cast<int>(XML_GetCurrentColumnNumber(parser_)) + 1, what};
    XML_StopParser(parser_, XML_FALSE);
  }

  void start(std::string_view name, const char** attributes) {
    // Depth 0 is the root element, which is only checked, never collected from.
    if (depth_++ == 0) {
      seen_gpx_ = name == "gpx";
      if (!seen_gpx_) fail("not a GPX document: its root element is <" + std::string(name) + ">, not <gpx>");
      return;
    }
    if (name == "trkseg") {
      track_.start_segment();
    } else if (name == "rte") {
      route_.start_segment();
    } else if (name == "trkpt" || name == "rtept") {
      start_point(name, attributes);
    } else if (name == "ele" && point_) {
      in_elevation_ = true;
      text_.clear();
    }
  }

  void start_point(std::string_view name, const char** attributes) {
    std::optional<double> lat;
    std::optional<double> lon;
    // Expat passes name/value pairs ending in a null name; a repeated lat or lon keeps the last
    // value.
    for (const char** a = attributes; a[0]; a += 2) {
      const std::string_view key = local_name(a[0]);
      if (key == "lat") lat = number_in(a[1]);
      if (key == "lon") lon = number_in(a[1]);
    }
    // A single unreadable point fails the whole reading.
    if (!lat || !lon) return fail("<" + std::string(name) + "> without a readable lat and lon");
    if (std::abs(*lat) > 90 || std::abs(*lon) > 180) {
      return fail("<" + std::string(name) +
                  "> lies off the earth: lat must lie within -90 to 90, lon within -180 to 180");
    }
    point_ = TrackPoint{};
    point_->place = {*lat, *lon};
    point_in_track_ = name == "trkpt";
  }

  void end(std::string_view name) {
    --depth_;
    if (name == "ele" && in_elevation_) {
      in_elevation_ = false;
      // on_text keeps the text only until it reaches 256 characters, so a longer value usually
      // fails here.
      const std::optional<double> elevation = number_in(text_);
      if (!elevation) return fail("<ele> holds \"" + text_.substr(0, 40) + "\", not a height in metres");
      point_->elevation_m = elevation;
    } else if ((name == "trkpt" || name == "rtept") && point_) {
      (point_in_track_ ? track_ : route_).points.push_back(*point_);
      point_.reset();
    }
  }

  static void XMLCALL on_start(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<GpxParser*>(self)->start(local_name(name), attributes);
  }
  static void XMLCALL on_end(void* self, const XML_Char* name) { static_cast<GpxParser*>(self)->end(local_name(name)); }
  static void XMLCALL on_text(void* self, const XML_Char* text, int length) {
    auto* parser = static_cast<GpxParser*>(self);
    // Expat may split character data over several calls, so the pieces are appended.
    if (parser->in_elevation_ && parser->text_.size() < 256) parser->text_.append(text, static_cast<size_t>(length));
  }

  XML_Parser parser_;
  int depth_ = 0;
  bool seen_gpx_ = false;
  std::optional<GpxFailure> failure_;
  Collected track_;
  Collected route_;
  std::optional<TrackPoint> point_;
  bool point_in_track_ = false;
  bool in_elevation_ = false;
  std::string text_;
};

}  // namespace

GpxReading read_gpx(std::string_view bytes) { return GpxParser().read(bytes); }

}  // namespace scenario::import
