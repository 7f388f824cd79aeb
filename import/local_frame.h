#pragma once

// A metric frame for one line: a transverse Mercator projection on the WGS 84
// ellipsoid whose central meridian runs through the middle of the line, so
// that lengths on it stay within a few parts in ten thousand of the ground
// across hundreds of kilometres, and are corrected by the point scale.

#include <vector>

#include "import/track_input.h"

namespace scenario::import {

struct FramePoint {
  double x = 0;  // metres east of the frame's origin
  double y = 0;  // metres north
};

class LocalFrame {
 public:
  explicit LocalFrame(const std::vector<GeoPoint>& places);  // centred on their middle

  FramePoint to_frame(const GeoPoint& place) const;
  GeoPoint to_earth(const FramePoint& point) const;
  // The ratio of lengths in the frame to lengths on the ground, near `point`.
  double scale_at(const FramePoint& point) const;

 private:
  double central_lon_ = 0;
  double origin_x_ = 0;
  double origin_y_ = 0;
};

}  // namespace scenario::import
