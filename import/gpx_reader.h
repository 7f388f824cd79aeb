#pragma once

// Reading a GPS track: GPX 1.0 or 1.1, its track points (trk/trkseg/trkpt)
// or, in a file without them, its route points (rte/rtept), segments joined
// in file order, <ele> kept where a point has it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/track_input.h"

namespace scenario::import {

struct GpxFailure {
  int line = 0;  // 1-based
  int column = 0;
  std::string what;
};

struct GpxReading {
  std::vector<TrackPoint> points;      // in file order, numbered from 1
  std::vector<size_t> segment_starts;  // index of the first point of each segment after the first
  std::optional<GpxFailure> failure;   // the document is not GPX, or a point is unreadable
};

GpxReading read_gpx(std::string_view bytes);

}  // namespace scenario::import
