#include "import/gradient_fitting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace scenario::import {
namespace {

// Heights every 50 m of sections {length in metres, per mille}, from 100 m.
std::vector<double> profile(const std::vector<std::pair<int, double>>& sections) {
  std::vector<double> heights = {100};
  for (const auto& [length, per_mille] : sections) {
    for (int k = 0; k < length / 50; ++k) heights.push_back(heights.back() + per_mille * 0.05);
  }
  return heights;
}

// The worst miss of the heights the records integrate to, cell by cell.
double worst_height_miss(const std::vector<GradientRecord>& records, const std::vector<double>& heights) {
  double height = heights.front();
  double worst = 0;
  size_t r = 0;
  for (size_t k = 0; k < heights.size(); ++k) {
    worst = std::max(worst, std::abs(height - heights[k]));
    while (r + 1 < records.size() && records[r + 1].position_m <= static_cast<int32_t>(k * 50)) ++r;
    height += records[r].per_mille * 0.05;
  }
  return worst;
}

TEST(GradientFitting, SectionsOfWholePerMilleComeBackAsTheyWere) {
  const std::vector<double> heights = profile({{600, 10}, {1000, -5}, {2000, 0}, {450, 25}});
  const std::vector<GradientRecord> records = fit_gradients(heights, 200, 0.5);
  ASSERT_EQ(records.size(), 4U);
  const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 10}, {600, -5}, {1600, 0}, {3600, 25}};
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].position_m, expected[i].first);
    EXPECT_EQ(records[i].per_mille, expected[i].second);
  }
  EXPECT_LT(worst_height_miss(records, heights), 1e-9);
}

TEST(GradientFitting, NoSectionIsShorterThanTheMinimum) {
  // A 100 m hump between two long sections.
  const std::vector<double> heights = profile({{1500, 4}, {100, 30}, {1500, -6}});
  for (const int32_t minimum : {200, 250, 500}) {
    const std::vector<GradientRecord> records = fit_gradients(heights, minimum, 0.5);
    for (size_t i = 0; i + 1 < records.size(); ++i) {
      EXPECT_GE(records[i + 1].position_m - records[i].position_m, minimum);
      EXPECT_EQ(records[i].position_m % 50, 0);
    }
    EXPECT_LT(worst_height_miss(records, heights), 3.0) << minimum;
  }
}

TEST(GradientFitting, FractionsOfAPerMilleAreCarriedSoTheHeightStaysOnTheProfile) {
  // 2.4 per mille for 10 km: written whole, the height would be 4 m off at the end.
  const std::vector<double> heights = profile({{10000, 2.4}});
  const std::vector<GradientRecord> records = fit_gradients(heights, 200, 1.0);
  for (const GradientRecord& r : records) EXPECT_TRUE(r.per_mille == 2 || r.per_mille == 3);
  EXPECT_LE(worst_height_miss(records, heights), 1.0 + 0.5 * 0.05 * 200);
  EXPECT_GT(records.size(), 1U);
}

}  // namespace
}  // namespace scenario::import
