#include "import/gradient_fitting.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scenario::import {
namespace {

constexpr double kStep_m = 50;

// The furthest any height between cuts a and b lies from the straight line joining them.
std::pair<double, size_t> worst_between(const std::vector<double>& h, size_t a, size_t b) {
  double worst = 0;
  size_t at = a;
  for (size_t k = a + 1; k < b; ++k) {
    const double line = h[a] + (h[b] - h[a]) * static_cast<double>(k - a) / static_cast<double>(b - a);
    if (std::abs(h[k] - line) > worst) {
      worst = std::abs(h[k] - line);
      at = k;
    }
  }
  return {worst, at};
}

}  // namespace

std::vector<GradientRecord> fit_gradients(const std::vector<double>& heights_m, int32_t min_length_m,
                                          double tolerance_m) {
  std::vector<GradientRecord> records;
  if (heights_m.size() < 2) {
    records.push_back({0, 0});
    return records;
  }
  const size_t last = heights_m.size() - 1;
  const auto min_steps = static_cast<size_t>(std::max<int32_t>(1, (min_length_m + 49) / 50));

  // Cut where the profile bends, top-down.
  std::vector<size_t> cuts = {0, last};
  std::vector<std::pair<size_t, size_t>> open = {{0, last}};
  while (!open.empty()) {
    const auto [a, b] = open.back();
    open.pop_back();
    if (b - a < 2) continue;
    const auto [worst, at] = worst_between(heights_m, a, b);
    if (worst <= tolerance_m) continue;
    cuts.push_back(at);
    open.emplace_back(a, at);
    open.emplace_back(at, b);
  }
  std::sort(cuts.begin(), cuts.end());

  // Sections too short lose the cut whose removal strays least from the profile.
  for (;;) {
    size_t shortest = 0;
    size_t shortest_steps = std::numeric_limits<size_t>::max();
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
      if (cuts[i + 1] - cuts[i] < shortest_steps) {
        shortest_steps = cuts[i + 1] - cuts[i];
        shortest = i;
      }
    }
    if (shortest_steps >= min_steps || cuts.size() <= 2) break;
    // Drop the section's start or its end, whichever keeps the profile closer; never the line's own ends.
    double best = std::numeric_limits<double>::infinity();
    size_t drop = 0;
    for (const size_t candidate : {shortest, shortest + 1}) {
      if (candidate == 0 || candidate + 1 == cuts.size()) continue;
      const double worst = worst_between(heights_m, cuts[candidate - 1], cuts[candidate + 1]).first;
      if (worst < best) {
        best = worst;
        drop = candidate;
      }
    }
    cuts.erase(cuts.begin() + static_cast<std::ptrdiff_t>(drop));
  }

  // Whole per mille from the height the records reached so far. A section
  // whose rounding alone would leave it off the profile by more than the
  // tolerance is halved, each half carrying the other's rounding.
  double reached = heights_m.front();
  std::vector<std::pair<size_t, size_t>> sections;
  for (size_t i = cuts.size() - 1; i > 0; --i) sections.emplace_back(cuts[i - 1], cuts[i]);
  while (!sections.empty()) {
    const auto [a, b] = sections.back();
    sections.pop_back();
    const double length = static_cast<double>(b - a) * kStep_m;
    const auto per_mille = static_cast<int32_t>(std::lround((heights_m[b] - reached) / length * 1000));
    const double miss = reached + per_mille * length / 1000 - heights_m[b];
    if (std::abs(miss) > tolerance_m && b - a >= 2 * min_steps) {
      const size_t middle = a + (b - a) / 2;
      sections.emplace_back(middle, b);
      sections.emplace_back(a, middle);
      continue;
    }
    reached += per_mille * length / 1000;
    const auto position = static_cast<int32_t>(a * static_cast<size_t>(kStep_m));
    if (!records.empty() && records.back().per_mille == per_mille) continue;
    records.push_back({position, per_mille});
  }
  return records;
}

}  // namespace scenario::import
