#pragma once

// From the heading at every metre to curve records.
//
// The heading is first cut into pieces along which it changes evenly (each a
// straight or a circular arc), as few as keep the track within a tolerance of
// where the measured headings put it. Each piece then becomes records of the
// format's curve classes: where its radius lies between two classes, the two
// alternate in parts laid out symmetrically, so that the track swings evenly
// about the real one instead of drifting to one side. Every record turns by
// whole metres, so each piece's target is the real heading at its end less
// what the records before it have turned: the rounding of one record is
// carried into the next, and the heading never drifts.

#include <cstdint>
#include <vector>

namespace scenario::import {

// The turn of the track per metre of each class, 1 to 6, as the compiled line plan makes it.
double class_turn_rad(int curve_class);
// The radius of the format's tightest class, 333 m.
double tightest_class_radius_m();

struct CurvePiece {
  int32_t start_m = 0;  // the piece turns the stretches from start_m up to end_m
  int32_t end_m = 0;
  double turn_rad = 0;  // the measured heading change along it, clockwise positive

  double curvature() const { return turn_rad / (end_m - start_m); }
};

// `lateral_tolerance_m`: how far the track drawn from the pieces may stray
// from the measured headings' track before a piece is cut in two.
std::vector<CurvePiece> fit_pieces(const std::vector<double>& heading, double lateral_tolerance_m);

struct CurveRecord {
  int32_t start_m = 0;
  int32_t length_m = 0;
  int curve_class = 1;  // 1 to 6
  bool left = false;
};

struct CurveSection {
  CurvePiece piece;
  std::vector<CurveRecord> records;  // ascending, none overlapping the next
  int low_class = 0;                 // the two classes mixed; 0 stands for straight track
  int high_class = 0;
};

// The records for every piece, each piece's target heading carried from the
// heading that all records before it turned. Pieces with no record are left
// out. With `make_up_at_once`, the turn that a curve tighter than the
// tightest class leaves over is made up right after it at that class; else
// it is spread over the pieces that follow, as noisy headings need.
std::vector<CurveSection> curve_records(const std::vector<CurvePiece>& pieces, const std::vector<double>& heading,
                                        bool make_up_at_once = true);

}  // namespace scenario::import
