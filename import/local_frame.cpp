/*
 * Projects places on the WGS 84 ellipsoid into flat metres and back through one shared transverse
 * Mercator projection, with the central meridian chosen by each LocalFrame. The constructor fixes
 * that meridian and a false origin from the places it is given. to_frame, to_earth and scale_at
 * all pass the same meridian and shift by the same origin, so each undoes the others.
 */
#include "import/local_frame.h"

#include <GeographicLib/TransverseMercator.hpp>

#include <algorithm>
#include <cmath>

namespace scenario::import {
namespace {

// Built once on first use and shared by every frame; the scale is 1 on the central meridian, which
// each call supplies.
const GeographicLib::TransverseMercator& projection() {
  static const GeographicLib::TransverseMercator kFrame(GeographicLib::Constants::WGS84_a(),
                                                        GeographicLib::Constants::WGS84_f(), 1.0);
  return kFrame;
}

}  // namespace

LocalFrame::LocalFrame(const std::vector<GeoPoint>& places) {
  if (places.empty()) return;
  double low_lon = places.front().lon;
  double high_lon = low_lon;
  double low_lat = places.front().lat;
  double high_lat = low_lat;
  for (const GeoPoint& p : places) {
    low_lon = std::min(low_lon, p.lon);
    high_lon = std::max(high_lon, p.lon);
    low_lat = std::min(low_lat, p.lat);
    high_lat = std::max(high_lat, p.lat);
  }
  // The middle of the bounding box, not the mean of the places, becomes (0, 0). Longitudes 10 to
  // 12 and latitudes 44 to 46 give meridian 11 and an origin at 45 N, 11 E. With no places, the
  // meridian and origin stay 0.
  central_lon_ = (low_lon + high_lon) / 2;
  projection().Forward(central_lon_, (low_lat + high_lat) / 2, central_lon_, origin_x_, origin_y_);
}

FramePoint LocalFrame::to_frame(const GeoPoint& place) const {
  double x = 0;
  double y = 0;
  projection().Forward(central_lon_, place.lat, place.lon, x, y);
  return {x - origin_x_, y - origin_y_};
}

GeoPoint LocalFrame::to_earth(const FramePoint& point) const {
  GeoPoint place;
  projection().Reverse(central_lon_, point.x + origin_x_, point.y + origin_y_, place.lat, place.lon);
  return place;
}

double LocalFrame::scale_at(const FramePoint& point) const {
  double lat = 0;
  double lon = 0;
  double convergence = 0;
  double scale = 1;
  projection().Reverse(central_lon_, point.x + origin_x_, point.y + origin_y_, lat, lon, convergence, scale);
  return scale;
}

}  // namespace scenario::import
