/*
 * Names the cell markers for listings and messages, and sizes the route model's cell array and
 * plan from the route length. Both sizes add the 7000 m run-out, so the cells and the plan reach
 * beyond the route's end.
 */
#include "compiler/route_model.h"

#include "compiler/arithmetic.h"

namespace scenario {
namespace {

struct MarkerNames {
  uint8_t marker;
  std::string_view label;
  std::string_view in_sentence;
};

// A code missing from this table falls through to the fallbacks in marker_name.
constexpr MarkerNames kMarkerNames[] = {
    {kSignal, "signal", "a signal"},
    {kSlowdownEnd, "slowdown end board", "a slowdown end board"},
    {kSlowdownStart, "slowdown start board", "a slowdown start board"},
    {kSlowdownWarning, "slowdown warning board", "a slowdown warning board"},
    {kOrientationBoard, "orientation board", "a slowdown orientation board"},
    {kSpeedBoard, "speed board", "a speed-limit indicator board"},
    {kStopPoint, "station stop point", "a station stop point"},
    {kMountainMarker, "mountain section marker", "a mountain section marker"},
    {kCodePoint, "code point", "a code point"},
    {kCodeOffPoint, "code-off point", "a code-off point"},
    {kSignBoard, "sign board", "a sign board"},
};

}  // namespace

std::string_view marker_name(uint8_t marker, MarkerWording wording) {
  for (const MarkerNames& names : kMarkerNames) {
    if (names.marker == marker) return wording == MarkerWording::label ? names.label : names.in_sentence;
  }
  // In a sentence every unlisted code, kNothing included, reads the same.
  if (wording == MarkerWording::in_sentence) return "a marker";
  return marker == kNothing ? "nothing" : "unknown marker";
}

// Example: L = 10000 gives (10000 + 7000) / 50 = 340, so U = 340 and create_cells makes 341 cells.
int32_t last_cell_index_for(int32_t route_length) {
  return static_cast<int32_t>(nearest_even((static_cast<double>(route_length) + kRunOut) / kCellLength));
}

void RouteModel::create_cells(int32_t route_length) {
  cells.assign(static_cast<size_t>(last_cell_index_for(route_length)) + 1, Cell{});
}

// The plan covers metres 0 to L + 7000; emplace destroys any earlier plan first.
void RouteModel::create_plan(int32_t route_length) { plan.emplace(route_length + kRunOut); }

}  // namespace scenario
