#include "import/track_shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace scenario::import {
namespace {

// Recorded points scattered less than this are taken as they stand.
constexpr double kScatterWorthSmoothing_m = 0.3;
// Points nearer than this to the one kept before them are passed over.
constexpr double kClosestRecorded_m = 5;
constexpr double kClosestDrawn_m = 2;
// The smoothed track is evaluated this often along the points.
constexpr double kSmoothedSpacing_m = 5;

double distance(const FramePoint& a, const FramePoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

double wrapped(double angle) {
  while (angle > std::numbers::pi) angle -= 2 * std::numbers::pi;
  while (angle <= -std::numbers::pi) angle += 2 * std::numbers::pi;
  return angle;
}

double median_of(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// Weighted least squares of v = c0 + c1 t + c2 t^2; returns c0 (the value at t = 0),
// or falls back to a straight line, then to the weighted mean, when the points cannot carry more.
double local_fit_at_zero(const std::vector<std::array<double, 3>>& samples /* t, v, weight */, bool quadratic = true) {
  double s[5] = {};
  double r[3] = {};
  for (const auto& [t, v, w] : samples) {
    double power = w;
    for (int k = 0; k < 5; ++k) {
      s[k] += power;
      if (k < 3) r[k] += power * v;
      power *= t;
    }
  }
  // Solve the 3x3 normal equations by Cramer's rule; they are tiny and well scaled by the window.
  const double a[3][3] = {{s[0], s[1], s[2]}, {s[1], s[2], s[3]}, {s[2], s[3], s[4]}};
  const auto det3 = [](const double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  };
  const double d = det3(a);
  const double scale = s[0] * s[2] * s[4];
  if (quadratic && samples.size() >= 3 && std::abs(d) > 1e-9 * std::abs(scale)) {
    const double b[3][3] = {{r[0], s[1], s[2]}, {r[1], s[2], s[3]}, {r[2], s[3], s[4]}};
    return det3(b) / d;
  }
  const double d2 = s[0] * s[2] - s[1] * s[1];
  if (samples.size() >= 2 && std::abs(d2) > 1e-9 * std::abs(s[0] * s[2])) return (r[0] * s[2] - r[1] * s[1]) / d2;
  return s[0] > 0 ? r[0] / s[0] : 0;
}

// The scatter of each point about a quadratic through its three neighbours on either side.
double estimate_scatter(const std::vector<FramePoint>& points, const std::vector<double>& t) {
  std::vector<double> misses;
  for (size_t i = 3; i + 3 < points.size(); ++i) {
    std::vector<std::array<double, 3>> xs;
    std::vector<std::array<double, 3>> ys;
    for (size_t k = i - 3; k <= i + 3; ++k) {
      if (k == i) continue;
      xs.push_back({t[k] - t[i], points[k].x, 1});
      ys.push_back({t[k] - t[i], points[k].y, 1});
    }
    misses.push_back(std::hypot(local_fit_at_zero(xs) - points[i].x, local_fit_at_zero(ys) - points[i].y));
  }
  // The median miss of a two-dimensional scatter is 1.18 sigma, and the fit's own error adds about a fifth.
  return median_of(misses) / 1.44;
}

struct Smoothed {
  std::vector<FramePoint> line;
  std::vector<double> parameter;  // the raw chainage each vertex was evaluated at
};

Smoothed smooth(const std::vector<FramePoint>& points, const std::vector<double>& t, double window) {
  Smoothed out;
  const double total = t.back();
  const auto count = static_cast<size_t>(std::ceil(total / kSmoothedSpacing_m));
  size_t low = 0;
  for (size_t k = 0; k <= count; ++k) {
    const double at = std::min(total, static_cast<double>(k) * total / static_cast<double>(std::max<size_t>(count, 1)));
    while (low < t.size() && t[low] < at - window) ++low;
    std::vector<std::array<double, 3>> xs;
    std::vector<std::array<double, 3>> ys;
    for (size_t i = low; i < t.size() && t[i] <= at + window; ++i) {
      const double u = std::abs(t[i] - at) / window;
      const double w = std::pow(1 - u * u * u, 3);
      xs.push_back({t[i] - at, points[i].x, w});
      ys.push_back({t[i] - at, points[i].y, w});
    }
    // Near either end the window holds points on one side only, where a
    // quadratic swings wide: a straight line is fitted there.
    const bool inside = at - t.front() >= window / 2 && t.back() - at >= window / 2;
    out.line.push_back({local_fit_at_zero(xs, inside), local_fit_at_zero(ys, inside)});
    out.parameter.push_back(at);
  }
  return out;
}

}  // namespace

FramePoint TrackShape::at(double chainage_m) const {
  if (line.size() == 1) return line.front();
  const auto upper = std::upper_bound(line_chainage.begin(), line_chainage.end(), chainage_m);
  size_t i = static_cast<size_t>(
      std::clamp<std::ptrdiff_t>(upper - line_chainage.begin(), 1, static_cast<std::ptrdiff_t>(line.size()) - 1));
  const double span = line_chainage[i] - line_chainage[i - 1];
  const double f = span > 0 ? std::clamp((chainage_m - line_chainage[i - 1]) / span, 0.0, 1.0) : 0.0;
  return {line[i - 1].x + f * (line[i].x - line[i - 1].x), line[i - 1].y + f * (line[i].y - line[i - 1].y)};
}

double TrackShape::nearest_chainage(const FramePoint& point, double& distance_m) const {
  distance_m = std::numeric_limits<double>::infinity();
  double best = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const double dx = line[i + 1].x - line[i].x;
    const double dy = line[i + 1].y - line[i].y;
    const double span2 = dx * dx + dy * dy;
    double f = span2 > 0 ? ((point.x - line[i].x) * dx + (point.y - line[i].y) * dy) / span2 : 0;
    f = std::clamp(f, 0.0, 1.0);
    const double d = std::hypot(line[i].x + f * dx - point.x, line[i].y + f * dy - point.y);
    if (d < distance_m) {
      distance_m = d;
      best = line_chainage[i] + f * (line_chainage[i + 1] - line_chainage[i]);
    }
  }
  if (line.size() == 1) distance_m = distance(line.front(), point);
  return best;
}

TrackShape shape_track(const std::vector<FramePoint>& input, const std::vector<double>& scale, TrackKind kind) {
  TrackShape shape;
  // Points closer than their places' rounding can tell a heading from are
  // taken as one: repeated points of a receiver standing still, a survey's
  // points a few centimetres apart at a joint, nodes at a switch.
  const double closest = kind == TrackKind::recorded ? kClosestRecorded_m : kClosestDrawn_m;
  std::vector<FramePoint> points;
  std::vector<double> point_scale;
  std::vector<size_t> kept_index(input.size());
  for (size_t i = 0; i < input.size(); ++i) {
    const bool last = i + 1 == input.size();
    if (points.empty() || distance(points.back(), input[i]) >= closest ||
        (last && distance(points.back(), input[i]) > 0.05)) {
      points.push_back(input[i]);
      point_scale.push_back(scale[i]);
    }
    kept_index[i] = points.size() - 1;
  }
  std::vector<double> raw(points.size(), 0.0);
  for (size_t i = 1; i < points.size(); ++i) raw[i] = raw[i - 1] + distance(points[i - 1], points[i]);

  std::vector<double> parameter = raw;  // the raw chainage each line vertex stands at
  shape.line = points;
  if (kind == TrackKind::recorded && points.size() >= 7) {
    shape.scatter_m = estimate_scatter(points, raw);
    if (shape.scatter_m > kScatterWorthSmoothing_m) {
      std::vector<double> spacing;
      for (size_t i = 1; i < raw.size(); ++i) spacing.push_back(raw[i] - raw[i - 1]);
      // Wide enough to average several points, narrow enough to keep a short curve's turn in place.
      const double window = std::clamp(6 * median_of(spacing), 60.0, 200.0);
      Smoothed smoothed = smooth(points, raw, window);
      shape.smoothed = true;
      shape.line = std::move(smoothed.line);
      parameter = std::move(smoothed.parameter);
    }
  }
  const std::vector<FramePoint>& line = shape.line;
  const size_t n = line.size();

  // Headings of the chords, unwrapped, and the turn at each vertex.
  std::vector<double> chord(n > 1 ? n - 1 : 0);
  std::vector<double> chord_heading(chord.size());
  for (size_t i = 0; i + 1 < n; ++i) {
    chord[i] = distance(line[i], line[i + 1]);
    const double h = std::atan2(line[i + 1].x - line[i].x, line[i + 1].y - line[i].y);
    chord_heading[i] = i == 0 ? h : chord_heading[i - 1] + wrapped(h - chord_heading[i - 1]);
  }
  // Curvature at each vertex from the turn there over the chords either side.
  std::vector<double> vertex_curvature(n, 0.0);
  for (size_t i = 1; i + 1 < n; ++i) {
    const double span = (chord[i - 1] + chord[i]) / 2;
    if (span > 0) vertex_curvature[i] = (chord_heading[i] - chord_heading[i - 1]) / span;
  }
  // Each chord stands for the arc through its ends: longer by (phi / 2) / sin(phi / 2).
  shape.line_chainage.assign(n, 0.0);
  std::vector<double> middle(chord.size());
  for (size_t i = 0; i + 1 < n; ++i) {
    const double curvature = (vertex_curvature[i] + vertex_curvature[i + 1]) / 2;
    const double half_turn = std::min(std::abs(curvature * chord[i]) / 2, 1.0);
    const double arc = half_turn > 1e-9 ? chord[i] * half_turn / std::sin(half_turn) : chord[i];
    const double ground =
        arc /
        ((point_scale[std::min(i, point_scale.size() - 1)] + point_scale[std::min(i + 1, point_scale.size() - 1)]) / 2);
    middle[i] = shape.line_chainage[i] + ground / 2;
    shape.line_chainage[i + 1] = shape.line_chainage[i] + ground;
  }
  shape.length_m = shape.line_chainage.back();

  // Each input point's chainage: where its raw chainage falls on the line's parameter.
  shape.point_chainage.resize(input.size());
  for (size_t i = 0; i < input.size(); ++i) {
    const double t = raw[kept_index[i]];
    const auto upper = std::upper_bound(parameter.begin(), parameter.end(), t);
    const size_t k = static_cast<size_t>(
        std::clamp<std::ptrdiff_t>(upper - parameter.begin(), 1, static_cast<std::ptrdiff_t>(parameter.size()) - 1));
    const double span = parameter[k] - parameter[k - 1];
    const double f = span > 0 ? std::clamp((t - parameter[k - 1]) / span, 0.0, 1.0) : 0.0;
    shape.point_chainage[i] =
        n > 1 ? shape.line_chainage[k - 1] + f * (shape.line_chainage[k] - shape.line_chainage[k - 1]) : 0.0;
  }

  // The heading at every metre, between the chord headings at the chords' middles: exact on a circular arc.
  const auto metres = static_cast<size_t>(std::floor(shape.length_m));
  shape.heading.assign(metres, chord_heading.empty() ? 0.0 : chord_heading.front());
  size_t c = 0;
  for (size_t j = 0; j < metres && !chord.empty(); ++j) {
    const double at = static_cast<double>(j) + 0.5;
    while (c + 1 < middle.size() && middle[c + 1] <= at) ++c;
    if (at <= middle[c] || c + 1 >= middle.size()) {
      shape.heading[j] = chord_heading[c];
    } else {
      const double f = (at - middle[c]) / (middle[c + 1] - middle[c]);
      shape.heading[j] = chord_heading[c] + f * (chord_heading[c + 1] - chord_heading[c]);
    }
  }
  return shape;
}

}  // namespace scenario::import
