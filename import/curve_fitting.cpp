#include "import/curve_fitting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace scenario::import {
namespace {

// The compiled plan's turn factors; a turning step rotates the track by atan of the factor.
constexpr std::array<double, 7> kClassFactor = {0, 0.0001, 0.0002, 0.0004, 0.001, 0.002, 0.003};
// How far the alternating parts of a mixed piece may let the track sway from the real one.
constexpr double kSway_m = 0.5;
// A heading this far behind the real one at a piece's start is made up at once.
constexpr double kCatchUp_rad = 0.02;
// Only a curve this long tighter than the tightest class leaves a turn worth
// making up at once: shorter ones are more often a wiggle of noisy points.
constexpr int32_t kLongSaturation_m = 50;
// Parts of a mixed piece are laid out no shorter than this.
constexpr double kShortestPart_m = 10;
// A piece shorter than this is not cut further.
constexpr int32_t kShortestPiece_m = 10;

double turn_of(int curve_class) { return std::atan(kClassFactor[static_cast<size_t>(curve_class)]); }

}  // namespace

double class_turn_rad(int curve_class) { return turn_of(curve_class); }
double tightest_class_radius_m() { return 1 / kClassFactor[6]; }

std::vector<CurvePiece> fit_pieces(const std::vector<double>& heading, double lateral_tolerance_m) {
  std::vector<CurvePiece> pieces;
  if (heading.size() < 2) return pieces;
  const auto last = static_cast<int32_t>(heading.size()) - 1;
  // Top-down: a piece is cut where the heading strays furthest from its even change.
  std::vector<std::pair<int32_t, int32_t>> open = {{0, last}};
  std::vector<int32_t> cuts = {0, last};
  while (!open.empty()) {
    const auto [a, b] = open.back();
    open.pop_back();
    if (b - a < 2 * kShortestPiece_m) continue;
    const double slope = (heading[static_cast<size_t>(b)] - heading[static_cast<size_t>(a)]) / (b - a);
    double sway = 0;
    double worst_sway = 0;
    double worst_heading = 0;
    int32_t cut = a;
    for (int32_t j = a; j < b; ++j) {
      const double off = heading[static_cast<size_t>(j)] - (heading[static_cast<size_t>(a)] + slope * (j - a));
      sway += off;
      worst_sway = std::max(worst_sway, std::abs(sway));
      if (std::abs(off) > worst_heading) {
        worst_heading = std::abs(off);
        cut = j;
      }
    }
    if (worst_sway <= lateral_tolerance_m) continue;
    if (cut - a < kShortestPiece_m || b - cut < kShortestPiece_m) cut = a + (b - a) / 2;
    cuts.push_back(cut);
    open.emplace_back(a, cut);
    open.emplace_back(cut, b);
  }
  std::sort(cuts.begin(), cuts.end());
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const int32_t a = cuts[i];
    const int32_t b = cuts[i + 1];
    pieces.push_back({a, b, heading[static_cast<size_t>(b)] - heading[static_cast<size_t>(a)]});
  }
  return pieces;
}

std::vector<CurveSection> curve_records(const std::vector<CurvePiece>& pieces, const std::vector<double>& heading,
                                        bool make_up_at_once) {
  std::vector<CurveSection> sections;
  if (heading.empty()) return sections;
  // The heading the records have turned the track to, from the real heading at metre 0.
  double turned = heading.front();
  bool saturated = false;  // the piece before asked for more than the tightest class turns
  for (const CurvePiece& whole : pieces) {
    CurvePiece piece = whole;
    CurveSection section;
    section.piece = whole;
    // A turn left over from a curve tighter than the tightest class is made
    // up at once, at that class, rather than spread over what follows.
    const double behind = heading[static_cast<size_t>(piece.start_m)] - turned;
    if (saturated && std::abs(behind) > kCatchUp_rad) {
      const auto metres =
          std::min(piece.end_m - piece.start_m, static_cast<int32_t>(std::lround(std::abs(behind) / turn_of(6))));
      if (metres > 0) {
        section.records.push_back({piece.start_m, metres, 6, behind < 0});
        turned += (behind < 0 ? -1 : 1) * metres * turn_of(6);
        piece.start_m += metres;
      }
    }
    const int32_t length = piece.end_m - piece.start_m;
    if (length <= 0) {
      if (!section.records.empty()) sections.push_back(std::move(section));
      continue;
    }
    const double target =
        heading[static_cast<size_t>(std::min<size_t>(static_cast<size_t>(piece.end_m), heading.size() - 1))];
    const double wanted = target - turned;
    const bool left = wanted < 0;
    const double amount = std::abs(wanted);
    if (amount < turn_of(1) / 2) {  // less than half a metre of the gentlest class
      if (!section.records.empty()) sections.push_back(std::move(section));
      continue;
    }

    // The two classes around the rate the piece asks for; past the tightest, the tightest alone.
    const double rate = amount / length;
    int low = 0;
    while (low < 6 && turn_of(low + 1) <= rate) ++low;
    const int high = std::min(low + 1, 6);
    double high_metres = 0;
    saturated = make_up_at_once && low == 6 && length >= kLongSaturation_m;
    if (low == 6) {
      high_metres = length;
    } else {
      high_metres = (amount - length * turn_of(low)) / (turn_of(high) - turn_of(low));
    }
    const double low_metres = length - high_metres;

    // Parts low/2n, high/n, low/n, ..., high/n, low/2n: the track sways to
    // either side of the real one in turn and comes back to it after each pair.
    int periods = 1;
    const double fl = low_metres / length;
    const double fh = high_metres / length;
    if (low < 6 && fl * fh > 0) {
      const double period = std::sqrt(8 * kSway_m / ((turn_of(high) - turn_of(low)) * fl * fh));
      periods = std::max(1, static_cast<int>(std::lround(length / period)));
    }
    std::vector<std::pair<double, int>> parts;  // length, class
    if (low_metres < 2 * kShortestPart_m) {
      // A few metres of the other class sway the track by less than they would cost in records.
      parts = {{high_metres, high}, {low_metres, low}};
    } else if (high_metres < 2 * kShortestPart_m) {
      parts = {{low_metres / 2, low}, {high_metres, high}, {low_metres / 2, low}};
    } else {
      parts.emplace_back(low_metres / (2 * periods), low);
      for (int p = 0; p < periods; ++p) {
        parts.emplace_back(high_metres / periods, high);
        parts.emplace_back(low_metres / (p + 1 == periods ? 2 * periods : periods), low);
      }
    }
    // The swing is centred on the real heading, not on where the records
    // before left it: a heading ahead of the real one makes the first part
    // longer by the time it takes to fall back, and the last part, of the
    // same class, shorter by as much, so the piece's turn stays the same. A
    // record turns each metre's stretch by its whole turn where the real track
    // has turned half of it by the stretch's middle: half a metre's turn ahead.
    const double real_rate = std::abs(piece.turn_rad) / length;
    const double ahead = (left ? -1 : 1) * (turned - heading[static_cast<size_t>(piece.start_m)]) + real_rate / 2;
    const double gap = real_rate - turn_of(parts.front().second);
    if (parts.size() > 1 && parts.front().second == parts.back().second && std::abs(gap) > 1e-9) {
      const double shift = std::clamp(ahead / gap, -parts.front().first, parts.back().first);
      parts.front().first += shift;
      parts.back().first -= shift;
    }

    section.low_class = low == 6 ? 6 : low;
    section.high_class = high;
    // Each part ends at one of the two whole metres around its real end: the
    // one that leaves the turn made, once both ends are passed, nearer the
    // turn the real parts make. Neither the parts' places nor their turns drift.
    double at = piece.start_m;
    double ideal = 0;
    double made = 0;
    int32_t start = piece.start_m;
    for (size_t p = 0; p < parts.size(); ++p) {
      const auto& [part_length, curve_class] = parts[p];
      at += part_length;
      ideal += part_length * turn_of(curve_class);
      int32_t end = piece.end_m;
      if (p + 1 < parts.size()) {
        const double part_turn = turn_of(curve_class);
        const double next_turn = turn_of(parts[p + 1].second);
        const auto below = std::clamp(static_cast<int32_t>(std::floor(at)), start, piece.end_m);
        const auto above = std::clamp(below + 1, start, piece.end_m);
        const auto miss = [&](int32_t candidate) {
          return std::abs(made + (candidate - start) * part_turn - ideal + (at - candidate) * next_turn);
        };
        end = miss(above) < miss(below) ? above : below;
      }
      if (end > start && curve_class > 0) {
        if (!section.records.empty() && section.records.back().curve_class == curve_class &&
            section.records.back().start_m + section.records.back().length_m == start) {
          section.records.back().length_m += end - start;
        } else {
          section.records.push_back({start, end - start, curve_class, left});
        }
        made += (end - start) * turn_of(curve_class);
      }
      start = end;
    }
    turned += (left ? -1 : 1) * made;
    if (!section.records.empty()) sections.push_back(std::move(section));
  }
  return sections;
}

}  // namespace scenario::import
