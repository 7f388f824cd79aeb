#pragma once

// The line's speeds against its geometry and against each other: a line
// speed limit faster than a curve allows, a speed board that shows none of
// the line speed limit that starts by it, a slowdown that slows nothing, and
// slowdowns that overlap.

#include <cstdint>
#include <optional>
#include <vector>

#include "compiler/records_read.h"

namespace scenario {

// How fast a curve may be run: the cant the track is laid with and the cant
// deficiency allowed on top of it, both in millimetres, give
// V = sqrt(R × (cant + deficiency) / 11.8) km/h for a radius R in metres.
struct CurveSpeedRule {
  double cant_mm = 160;
  double deficiency_mm = 100;
};

// 11.8 = 1500 mm between the rails' centres / (3.6² × 9.81 m/s²): the cant
// that balances a speed in km/h on a radius in metres is 11.8 V² / R.
inline constexpr double kCantConstant = 11.8;

double curve_radius_m(int32_t curve_class);  // 1 / the class's turn per metre
double curve_speed_kmh(double radius_m, const CurveSpeedRule& rule);

// A speed board is held to the speed row that starts within this distance of
// it, or to the one in force where it stands when none does.
inline constexpr int32_t kSpeedBoardReach = 300;

struct CurveTooFast {
  Read<CurveRead> curve;
  double allowed_kmh = 0;
  Read<SpeedRowRead> row;  // the fastest speed row in force along the curve
};

struct SpeedBoardDisagrees {
  Read<SpeedBoard> board;
  Read<SpeedRowRead> row;
  bool starts_near = false;  // the row starts within kSpeedBoardReach of the board; else it is in force there
};

struct SlowdownNotSlower {
  Read<SlowdownRecord> slowdown;
  Read<SpeedRowRead> row;  // the fastest speed row in force along the slowdown
};

struct SlowdownsOverlap {
  Read<SlowdownRecord> later;
  Read<SlowdownRecord> earlier;
};

struct SpeedFindings {
  std::vector<CurveTooFast> curves;
  std::vector<SpeedBoardDisagrees> boards;
  std::vector<SlowdownNotSlower> slowdowns;
  std::vector<SlowdownsOverlap> overlaps;
};

SpeedFindings check_speeds(const RecordsRead& records, const CurveSpeedRule& rule = {});

}  // namespace scenario
