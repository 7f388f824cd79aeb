#pragma once

// The shape of a line in its metric frame: where it runs, how far along it
// each point lies (its chainage), and which way it heads at every metre.
//
// Drawn nodes are taken as exact: between two nodes the track is the circular
// arc that the headings on either side imply, so a chord's length is
// lengthened by the arc it stands for. Recorded points carry the receiver's
// scatter: they are first smoothed by a local quadratic fit over a window of
// a few points, which follows a circular arc without bias, and the chainage is
// measured along the smoothed track, never along the scatter.

#include <cstddef>
#include <vector>

#include "import/local_frame.h"
#include "import/track_input.h"

namespace scenario::import {

struct TrackShape {
  std::vector<FramePoint> line;        // the track as a polyline in the frame
  std::vector<double> line_chainage;   // metres along the track at each polyline vertex
  std::vector<double> point_chainage;  // metres along the track at each input point
  double length_m = 0;
  // heading[j]: the direction of the stretch from metre j to metre j + 1, in
  // radians clockwise from the frame's north, unwrapped so that it runs on
  // continuously through every turn. One entry per whole metre of the length.
  std::vector<double> heading;
  double scatter_m = 0;   // the estimated scatter of the input points about the smoothed track
  bool smoothed = false;  // the points scattered enough to be smoothed

  FramePoint at(double chainage_m) const;
  // Chainage of the nearest place on the track to `point`, and its distance there.
  double nearest_chainage(const FramePoint& point, double& distance_m) const;
};

// `points` in route order, in the frame; `scale` is the frame's scale at each.
// Points that repeat their predecessor are taken as one.
TrackShape shape_track(const std::vector<FramePoint>& points, const std::vector<double>& scale, TrackKind kind);

}  // namespace scenario::import
