#pragma once

// From heights along the line to gradient records: sections of constant whole
// per mille that start at 50 m positions, none shorter than a minimum length.
//
// The profile is cut where it bends (the fewest cuts that keep it within a
// tolerance of the heights), cuts that would leave a section too short are
// dropped, and each section's gradient is rounded to a whole per mille from
// the height the sections before it actually reached, not from the real one:
// the rounding is carried on, so the height integrated from the records stays
// on the real profile.

#include <cstdint>
#include <vector>

namespace scenario::import {

struct GradientRecord {
  int32_t position_m = 0;  // a multiple of 50
  int32_t per_mille = 0;   // rising positive
};

// `heights_m[k]`: the height at 50 k metres. `min_length_m` is rounded up to 50 m.
std::vector<GradientRecord> fit_gradients(const std::vector<double>& heights_m, int32_t min_length_m,
                                          double tolerance_m);

}  // namespace scenario::import
