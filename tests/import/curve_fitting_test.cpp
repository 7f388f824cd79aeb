/*
 * Tests that fitted curve records, turned metre by metre as the compiled plan does, redraw a
 * synthetic track of straights and arcs. headings_of builds the true heading of each metre,
 * fit_pieces and curve_records turn it into sections of class records, and draw integrates those
 * records back into a heading and a track. worst_miss then measures the gap between the two tracks
 * in metres. The cases cover radii between two classes, a radius tighter than the tightest class,
 * and many random turns whose rounding must not add up.
 */
#include "import/curve_fitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

namespace scenario::import {
namespace {

// Headings of a track of straights and arcs: {length, radius}, radius 0 for straight, negative for left.
std::vector<double> headings_of(const std::vector<std::pair<int, double>>& elements) {
  std::vector<double> heading;
  // Every track starts at 0.3 rad, and draw is given heading.front(), so both walks begin alike.
  double h = 0.3;
  for (const auto& [length, radius] : elements) {
    for (int k = 0; k < length; ++k) {
      // The heading is taken at the metre's middle, half a metre's turn past its start: at radius
      // 500 the first arc metre reads 0.3 + 0.001.
      heading.push_back(h + (radius != 0 ? 0.5 / radius : 0));
      if (radius != 0) h += 1 / radius;
    }
  }
  return heading;
}

// The track the records draw, metre by metre, and the heading they end on, as the compiled plan turns.
struct Drawn {
  std::vector<std::complex<double>> track;
  std::vector<double> heading;
};

Drawn draw(const std::vector<CurveSection>& sections, size_t metres, double start_heading) {
  // Metres that no record covers stay straight, with no turn.
  std::vector<double> turn(metres, 0.0);
  int32_t last_end = 0;
  for (const CurveSection& section : sections) {
    for (const CurveRecord& r : section.records) {
      EXPECT_GE(r.start_m, last_end) << "records ascend and do not overlap";
      EXPECT_GT(r.length_m, 0);
      last_end = r.start_m + r.length_m;
      for (int32_t j = r.start_m; j < r.start_m + r.length_m; ++j) {
        // Left records turn by the negative of their class's turn per metre.
        turn[static_cast<size_t>(j)] = (r.left ? -1 : 1) * class_turn_rad(r.curve_class);
      }
    }
  }
  Drawn drawn;
  double h = start_heading;
  std::complex<double> at = 0;
  for (size_t j = 0; j < metres; ++j) {
    // The turn of metre j is added before the metre is walked, so it counts in that metre's own
    // heading.
    h += turn[j];
    drawn.heading.push_back(h);
    at += std::polar(1.0, h);
    drawn.track.push_back(at);
  }
  return drawn;
}

double worst_miss(const std::vector<double>& heading, const Drawn& drawn) {
  std::complex<double> at = 0;
  double worst = 0;
  for (size_t j = 0; j < heading.size(); ++j) {
    at += std::polar(1.0, heading[j]);
    // Both walks take one-metre steps, so the gap at each metre is a distance in metres.
    worst = std::max(worst, std::abs(at - drawn.track[j]));
  }
  return worst;
}

TEST(CurveFitting, ARadiusBetweenTwoClassesMixesThemAndTheTrackStaysWithinTwoMetres) {
  struct Case {
    double radius;
    int low;
    int high;
  };
  for (const Case c : {Case{1500, 3, 4}, Case{-700, 4, 5}, Case{400, 5, 6}, Case{-20000, 0, 1}}) {
    const std::vector<double> heading = headings_of({{800, 0}, {1600, c.radius}, {800, 0}});
    const std::vector<CurvePiece> pieces = fit_pieces(heading, 0.5);
    const std::vector<CurveSection> sections = curve_records(pieces, heading);
    ASSERT_FALSE(sections.empty()) << c.radius;
    for (const CurveSection& section : sections) {
      // Only sections within 20 m of the arc, which runs from metre 800 to 2400, are held to the
      // two bracketing classes; the straights around it are not checked here.
      if (std::abs(section.piece.start_m - 800) > 20 || std::abs(section.piece.end_m - 2400) > 20) continue;
      for (const CurveRecord& r : section.records) {
        EXPECT_EQ(r.left, c.radius < 0);
        EXPECT_TRUE(r.curve_class == c.low || r.curve_class == c.high) << c.radius << ": class " << r.curve_class;
      }
    }
    const Drawn drawn = draw(sections, heading.size(), heading.front());
    EXPECT_LT(worst_miss(heading, drawn), 2.0) << c.radius;
    // The end heading may miss by at most one metre's turn of class 6.
    EXPECT_NEAR(drawn.heading.back(), heading.back(), class_turn_rad(6)) << c.radius;
  }
}

TEST(CurveFitting, TighterThanTheTightestClassTurnsAtItAndCatchesUpAfter) {
  const std::vector<double> heading = headings_of({{500, 0}, {300, -200}, {1500, 0}});
  const std::vector<CurveSection> sections = curve_records(fit_pieces(heading, 0.5), heading);
  int32_t class_six_metres = 0;
  for (const CurveSection& section : sections) {
    for (const CurveRecord& r : section.records) {
      EXPECT_TRUE(r.left);
      if (r.curve_class == 6) class_six_metres += r.length_m;
    }
  }
  // 1.5 rad at 0.003 a metre: 500 m of the tightest class, the curve's 300 and 200 right after it.
  EXPECT_NEAR(class_six_metres, 500, 5);
  const Drawn drawn = draw(sections, heading.size(), heading.front());
  // From metre 1000, 200 m past the arc's end, the drawn heading must have caught up with the real
  // one.
  for (size_t j = 1000; j < heading.size(); ++j) EXPECT_NEAR(drawn.heading[j], heading[j], 0.01) << j;
  EXPECT_NEAR(drawn.heading.back(), heading.back(), class_turn_rad(6));
}

TEST(CurveFitting, RoundingIsCarriedSoTheHeadingNeverDrifts) {
  // Many small turns of every size, each rounded to whole metres of a class.
  std::mt19937 random(5);
  std::vector<std::pair<int, double>> elements;
  for (int i = 0; i < 200; ++i) {
    elements.emplace_back(std::uniform_int_distribution<>(20, 300)(random), 0);
    // Radii are log-uniform between 350 m and 30 km, so gentle and tight curves come up about
    // equally often; the random sign then picks the side.
    const double radius = std::exp(std::uniform_real_distribution<>(std::log(350.0), std::log(30000.0))(random));
    elements.emplace_back(std::uniform_int_distribution<>(15, 200)(random), random() % 2 ? radius : -radius);
  }
  const std::vector<double> heading = headings_of(elements);
  const std::vector<CurveSection> sections = curve_records(fit_pieces(heading, 0.5), heading);
  const Drawn drawn = draw(sections, heading.size(), heading.front());
  double worst = 0;
  for (const CurveSection& section : sections) {
    const auto end = static_cast<size_t>(section.piece.end_m);
    // The drawn heading at a piece's last metre is set against the real heading of the metre after
    // it, clamped to the track's last metre.
    worst = std::max(worst, std::abs(drawn.heading[end - 1] - heading[std::min(end, heading.size() - 1)]));
  }
  // At every piece's end the drawn heading is within one metre of the tightest class of the real one.
  EXPECT_LT(worst, class_turn_rad(6));
}

}  // namespace
}  // namespace scenario::import
