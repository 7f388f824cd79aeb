/*
 * Checks the line's speed rows against the curves, speed boards and slowdowns that were read, and
 * collects each disagreement as a finding. check_speeds makes one pass per record kind. Each pass
 * asks small search helpers for the row that governs a point or a stretch, and every helper scans
 * all the rows, so the rows need no sorting.
 */
#include "compiler/speed_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "compiler/line_placement.h"

namespace scenario {
namespace {

using Rows = std::vector<Read<SpeedRowRead>>;

// The row in force at `position_m`: the one that starts last at or before
// it, the later written of two at one position.
const Read<SpeedRowRead>* row_in_force(const Rows& rows, int64_t position_m) {
  const Read<SpeedRowRead>* in_force = nullptr;
  for (const auto& row : rows) {
    // The >= means that of two rows at one position, the one later in the list wins. The result is
    // null when there are no rows or every row starts past `position_m`.
    if (row.record.position_m <= position_m && (!in_force || row.record.position_m >= in_force->record.position_m)) {
      in_force = &row;
    }
  }
  return in_force;
}

// The fastest row in force anywhere from `start_m` up to `end_m`.
const Read<SpeedRowRead>* fastest_row(const Rows& rows, int64_t start_m, int64_t end_m) {
  const Read<SpeedRowRead>* fastest = row_in_force(rows, start_m);
  for (const auto& row : rows) {
    // A row starting exactly at `end_m` is left out. Of two equally fast rows, the one found first
    // stays.
    if (row.record.position_m > start_m && row.record.position_m < end_m &&
        (!fastest || row.record.speed_kmh > fastest->record.speed_kmh)) {
      fastest = &row;
    }
  }
  return fastest;
}

// The nearest row that starts within reach of the board, the earlier of two as near.
const Read<SpeedRowRead>* row_near(const Rows& rows, int32_t position_m) {
  const Read<SpeedRowRead>* nearest = nullptr;
  int64_t nearest_distance = 0;
  for (const auto& row : rows) {
    // The difference is taken in 64 bits so extreme positions cannot overflow. For a board at 1000
    // with rows at 800 and 1200, both are 200 m away and the row at 800 is chosen.
    const int64_t distance = std::llabs(int64_t{row.record.position_m} - position_m);
    if (distance > kSpeedBoardReach) continue;
    if (!nearest || distance < nearest_distance ||
        (distance == nearest_distance && row.record.position_m < nearest->record.position_m)) {
      nearest = &row;
      nearest_distance = distance;
    }
  }
  return nearest;
}

bool shows(const SpeedBoard& board, int32_t speed_kmh) {
  for (const auto& speeds : {board.s_speeds, board.d_speeds}) {
    if (std::find(speeds.begin(), speeds.end(), speed_kmh) != speeds.end()) return true;
  }
  return false;
}

bool shows_any_speed(const SpeedBoard& board) {
  for (const auto& speeds : {board.s_speeds, board.d_speeds}) {
    // Zeros count as no speed shown, so a board whose lists are all 0 is not checked.
    if (std::any_of(speeds.begin(), speeds.end(), [](int32_t speed) { return speed != 0; })) return true;
  }
  return false;
}

int64_t end_of(const SlowdownRecord& slowdown) { return int64_t{slowdown.start_m} + slowdown.length_m; }

}  // namespace

// The class must be at least 1, since class 1 reads the table's first entry.
double curve_radius_m(int32_t curve_class) { return 1.0 / kCurveClassTurns[static_cast<size_t>(curve_class - 1)]; }

double curve_speed_kmh(double radius_m, const CurveSpeedRule& rule) {
  // With the default rule on a 1000 m radius: sqrt(1000 × (160 + 100) / 11.8) ≈ 148.4 km/h.
  return std::sqrt(radius_m * (rule.cant_mm + rule.deficiency_mm) / kCantConstant);
}

SpeedFindings check_speeds(const RecordsRead& records, const CurveSpeedRule& rule) {
  SpeedFindings found;
  const Rows& rows = records.speed_rows;

  for (const auto& curve : records.curves) {
    const double allowed = curve_speed_kmh(curve_radius_m(curve.record.curve_class), rule);
    const int64_t start = curve.record.start_m;
    // A curve of length 0 is stretched to 1 m, so only the row in force at its start is weighed.
    const Read<SpeedRowRead>* fastest = fastest_row(rows, start, start + std::max(curve.record.length_m, 1));
    if (fastest && fastest->record.speed_kmh > allowed) found.curves.push_back({curve, allowed, *fastest});
  }

  for (const auto& board : records.speed_boards) {
    if (!shows_any_speed(board.record)) continue;
    const Read<SpeedRowRead>* near = row_near(rows, board.record.position_m);
    const Read<SpeedRowRead>* row = near ? near : row_in_force(rows, board.record.position_m);
    if (row && !shows(board.record, row->record.speed_kmh)) found.boards.push_back({board, *row, near != nullptr});
  }

  for (size_t i = 0; i < records.slowdowns.size(); ++i) {
    const auto& slowdown = records.slowdowns[i];
    const Read<SpeedRowRead>* fastest =
        fastest_row(rows, slowdown.record.start_m, std::max<int64_t>(end_of(slowdown.record), slowdown.record.start_m + 1));
    // Equal speed is flagged too: a slowdown passes only when it is strictly slower.
    if (fastest && slowdown.record.speed_kmh >= fastest->record.speed_kmh) {
      found.slowdowns.push_back({slowdown, *fastest});
    }
    for (size_t j = 0; j < i; ++j) {
      const auto& earlier = records.slowdowns[j];
      // Stretches are half-open, so [100, 200) and [200, 300) do not overlap. Each pair is
      // reported once, with the later record first.
      if (slowdown.record.start_m < end_of(earlier.record) && earlier.record.start_m < end_of(slowdown.record)) {
        found.overlaps.push_back({slowdown, earlier});
      }
    }
  }
  return found;
}

}  // namespace scenario
