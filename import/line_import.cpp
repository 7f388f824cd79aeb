/*
 * Turns a railway line given as points on the earth into the text of a line source and, on
 * request, a train source skeleton, gathering warnings and errors as it goes. import_line builds a
 * single-use Importer whose run() copies and optionally reverses the points, projects them into a
 * local frame and shapes the track. It then fits curves, checks point spacing, builds the height
 * profile and gradients, gathers tunnels and stations, and writes the sources, in that order, each
 * step reading members the earlier ones filled. Any refusal hands back the partly filled
 * ImportedLine with written left false. summary_text formats the collected summary for printing.
 */
#include "import/line_import.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <set>

#include "import/elevation_model.h"
#include "import/local_frame.h"
#include "import/source_texts.h"
#include "import/track_shape.h"

namespace scenario::import {
namespace {

// Longest route accepted, in metres; run() refuses longer lines before rounding the length into an
// int32_t.
constexpr int32_t kLongestRoute_m = 1000000;
// Largest distance a projected point may lie from the frame's middle on either axis, 2000 km as
// the refusal message prints it.
constexpr double kWidestFrame_m = 2000000;
constexpr double kHeightSpacing_m = 10;  // the profile is sampled this often
constexpr int kMostBoards = 80;          // table records for sign board texts
// Most tunnels written as mountain sections; later ones are left out with a single warning.
constexpr int kMostMountains = 80;
// The profile, speed changes, kilometre reference, mountain sections, boards and station positions
// here all land on multiples of this.
constexpr int32_t kCell_m = 50;
// A radius measured between points further apart than this is a guess.
constexpr double kSparsePoints_m = 150;
// Line speed used where no maxspeed tag is found, and the starting value lowest_speed_kmh assumes.
constexpr double kDefaultSpeed_kmh = 80;
// The skeleton's timetable runs between stations at four fifths of the lowest
// line speed on the way, with the time to pull away and to brake at rates
// that a train keeps on gradients of 25 per mille, and a minute at each.
constexpr double kTimetableShare = 0.8;
constexpr double kTimetablePullAway_mps2 = 0.25;
constexpr double kTimetableBraking_mps2 = 0.35;
constexpr double kStationStop_s = 60;

// Rounds half away from zero as std::lround does: 1234.5 becomes "1235 m".
std::string metres(double value) { return std::to_string(std::lround(value)) + " m"; }

// Whole degrees, or tenths below ten.
std::string degrees(double radians) {
  // The cut sits at 9.95 rather than 10 because %.1f would print 9.96 as "10.0"; from there on the
  // whole-degree form gives "10".
  const double value = radians * 180 / std::numbers::pi;
  char text[32];
  std::snprintf(text, sizeof text, value < 9.95 ? "%.1f" : "%.0f", value);
  return text;
}

// To the cell boundary at or before (after) a place; a place within a metre
// of a boundary counts as on it, so a measured 3299.8 m stays at 3300 m.
int32_t down_to_cell(double metres_along) {
  // 3348.5 gives floor(3349.5 / 50) = 66, so 3300; 3349.2 gives floor(3350.2 / 50) = 67, so 3350
  // through the one-metre allowance.
  return static_cast<int32_t>(std::floor((metres_along + 1) / kCell_m)) * kCell_m;
}
int32_t up_to_cell(double metres_along) {
  // 3301.5 gives ceil(3300.5 / 50) = 67, so 3350; 3300.8 gives ceil(3299.8 / 50) = 66, so 3300.
  return static_cast<int32_t>(std::ceil((metres_along - 1) / kCell_m)) * kCell_m;
}
int32_t nearest_cell(double metres_along) {
  // Rounds half away from zero: 3324 m gives 3300, 3325 m gives 3350.
  return static_cast<int32_t>(std::lround(metres_along / kCell_m)) * kCell_m;
}

// Holds one import's working state; run() is meant to be called once, since it moves out_ away
// when it returns.
class Importer {
 public:
  // Keeps references to the input and settings, so both must outlive the Importer; a null
  // elevations means no elevation model.
  Importer(const TrackInput& input, ElevationModel* elevations, const ImportSettings& settings)
      : input_(input), elevations_(elevations), settings_(settings) {}

  ImportedLine run() {
    // A copy, so reversing leaves the caller's input untouched.
    points_ = input_.points;
    if (settings_.reverse) reverse_points();
    if (points_.size() < 2)
      return refuse("the line needs at least two points; " + input_.origin + " gives " +
                    std::to_string(points_.size()));
    // track and tunnel_after hold one entry per point, in route order after any reversal.
    for (const TrackPoint& p : points_) {
      out_.track.push_back(p.place);
      out_.tunnel_after.push_back(p.next.tunnel);
    }
    // Built from the whole track, so every later projection, station places included, uses this
    // one frame.
    frame_.emplace(out_.track);
    std::vector<FramePoint> in_frame;
    std::vector<double> scale;
    for (const GeoPoint& place : out_.track) {
      in_frame.push_back(frame_->to_frame(place));
      // Each scale pairs index by index with in_frame when both go to shape_track.
      scale.push_back(frame_->scale_at(in_frame.back()));
    }
    for (const FramePoint& p : in_frame) {
      // Beyond a few thousand kilometres from its middle the frame no longer holds a line.
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::abs(p.x) > kWidestFrame_m ||
          std::abs(p.y) > kWidestFrame_m) {
        return refuse("the points spread over more than " + std::to_string(static_cast<int>(kWidestFrame_m / 1000)) +
                      " km: they are no railway line");
      }
    }
    shape_ = shape_track(in_frame, scale, input_.kind);
    // The isfinite test catches a NaN or infinite length before it is rounded into an int32_t.
    if (!std::isfinite(shape_.length_m) || shape_.length_m > kLongestRoute_m) {
      return refuse("the line is " + metres(shape_.length_m) + " long; a route holds at most 1000000 m");
    }
    length_ = static_cast<int32_t>(std::lround(shape_.length_m));
    // At least two 50 m cells, so the profile gets three values or more.
    if (length_ < 2 * kCell_m)
      return refuse("the line is " + metres(shape_.length_m) + " long; it needs at least 100 m");
    out_.summary.length_m = length_;

    // The order matters: tell_sparse_points reads pieces_, line_records reads the curves,
    // gradients and tunnels, and train_records reads the stations and signs_.
    make_curves();
    tell_sparse_points();
    // A false return means no height was known anywhere; the error is already in the messages and
    // written stays false.
    if (!make_gradients()) return std::move(out_);
    make_tunnels();
    find_stations();
    out_.line_source = line_source_text(line_records());
    if (settings_.train) out_.train_source = train_source_text(train_records());
    out_.written = true;
    return std::move(out_);
  }

 private:
  // Records the reason as an error and hands back whatever out_ holds so far, with written still
  // false.
  ImportedLine refuse(const std::string& why) {
    say(MessageLevel::error, why);
    return std::move(out_);
  }

  void say(MessageLevel level, const std::string& text, std::optional<int32_t> at = std::nullopt,
           const std::string& input = {}) {
    // An empty input name falls back to the track input, so most messages point at the track file.
    out_.messages.push_back({level, input.empty() ? settings_.track_input : input, {}, {}, text, at});
  }

  void reverse_points() {
    std::reverse(points_.begin(), points_.end());
    // Each stretch's tags belonged to the point before it, which now comes after it.
    for (size_t i = 0; i + 1 < points_.size(); ++i) points_[i].next = points_[i + 1].next;
    // The new last point has no stretch after it, so its tags are cleared.
    points_.back().next = TrackTags{};
  }

  // ---- curves ----

  void make_curves() {
    // Drawn nodes are exact; recorded ones sway by their scatter even after smoothing.
    const double tolerance = input_.kind == TrackKind::map ? 1.0 : std::max(1.5, 1.5 * shape_.scatter_m);
    // A recorded track with 2 m of scatter gets a 3 m tolerance; below 1 m of scatter the 1.5 m
    // floor holds.
    pieces_ = fit_pieces(shape_.heading, tolerance);
    // Smoothed points still wiggle: a tight stretch among them is as often noise as a curve.
    out_.curves = curve_records(pieces_, shape_.heading, !shape_.smoothed);
    for (const CurveSection& section : out_.curves) {
      out_.summary.curve_records += section.records.size();
      const double curvature = std::abs(section.piece.curvature());
      // Straight pieces have no radius and do not count toward the smallest one.
      if (curvature > 1e-9) {
        const double radius = 1 / curvature;
        if (!out_.summary.smallest_radius_m || radius < *out_.summary.smallest_radius_m) {
          out_.summary.smallest_radius_m = radius;
        }
      }
    }
    out_.summary.curves = out_.curves.size();
    // Tighter than the tightest class: told once for each run of such pieces.
    const double tightest = tightest_class_radius_m();
    // A piece is too tight when its radius is below the tightest class radius divided by 1.01: if
    // that gives 333 m, 320 m counts (333 / 320 ≈ 1.04) while 330 m does not (≈ 1.009).
    for (size_t i = 0; i < pieces_.size();) {
      if (std::abs(pieces_[i].curvature()) * tightest <= 1.01) {
        ++i;
        continue;
      }
      // j ends one past the run, so pieces_[j - 1] is its last piece and the scan resumes after
      // it.
      size_t j = i;
      double sharpest = 0;
      while (j < pieces_.size() && std::abs(pieces_[j].curvature()) * tightest > 1.01) {
        sharpest = std::max(sharpest, std::abs(pieces_[j].curvature()));
        ++j;
      }
      say(MessageLevel::warning,
          "a radius of " + metres(1 / sharpest) + " from " + metres(pieces_[i].start_m) + " to " +
              metres(pieces_[j - 1].end_m) + " is tighter than the tightest curve class (333 m): the line turns " +
              "there as tightly as the format allows and makes up the rest of the turn after it",
          pieces_[i].start_m);
      i = j;
    }
  }

  // Sharpest absolute curvature among pieces overlapping the open stretch between from_m and to_m;
  // a piece only touching an end is skipped, and 0 means none overlaps or all are straight.
  double curvature_between(double from_m, double to_m) const {
    double sharpest = 0;
    for (const CurvePiece& piece : pieces_) {
      if (piece.end_m <= from_m || piece.start_m >= to_m) continue;
      sharpest = std::max(sharpest, std::abs(piece.curvature()));
    }
    return sharpest;
  }

  // Warns where neighbouring points lie more than 150 m apart along the line and the track between
  // them curves.
  void tell_sparse_points() {
    int told = 0;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
      const double from = shape_.point_chainage[i];
      const double to = shape_.point_chainage[i + 1];
      if (to - from <= kSparsePoints_m) continue;
      const double curvature = curvature_between(from, to);
      // On straight track a long gap loses nothing.
      if (curvature * 5000 < 1) continue;
      // told keeps counting past 20 so the closing message can say how many were held back: 23
      // such stretches give 20 warnings and "3 more".
      if (++told > 20) continue;
      say(MessageLevel::warning,
          "points " + metres(to - from) + " apart from " + metres(from) + " to " + metres(to) + " (" + point_name(i) +
              " to " + point_name(i + 1) + "): the radius of " + metres(1 / curvature) +
              " measured there is not reliable",
          static_cast<int32_t>(std::lround(from)));
    }
    if (told > 20) say(MessageLevel::warning, std::to_string(told - 20) + " more stretches with points that far apart");
  }

  // source_id is the id the input gave the point, named a node for map input and a point
  // otherwise.
  std::string point_name(size_t i) const {
    return (input_.kind == TrackKind::map ? "node " : "point ") + std::to_string(points_[i].source_id);
  }

  // ---- heights and gradients ----

  // The stretches the map marks as tunnel or bridge, as chainage ranges in route order.
  std::vector<Tunnel> marked_ranges(bool tunnels) const {
    std::vector<Tunnel> ranges;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
      const TrackTags& tags = points_[i].next;
      if (!(tunnels ? tags.tunnel : tags.bridge)) continue;
      const double from = shape_.point_chainage[i];
      const double to = shape_.point_chainage[i + 1];
      // Stretches join when they meet within half a metre and carry the same name; adjacent
      // tunnels with different names stay separate ranges.
      if (!ranges.empty() && ranges.back().end_m >= from - 0.5 && ranges.back().name == tags.name) {
        ranges.back().end_m = to;
      } else {
        ranges.push_back({from, to, tags.name});
      }
    }
    return ranges;
  }

  bool make_gradients() {
    // One sample every 10 m from 0: a 1234.5 m line gets floor(123.45) + 1 = 124 samples, the last
    // at 1230 m. height_between_samples and local_height rely on at[k] being k * 10.
    const auto samples = static_cast<size_t>(std::floor(shape_.length_m / kHeightSpacing_m)) + 1;
    std::vector<double> at(samples);
    for (size_t k = 0; k < samples; ++k) at[k] = std::min(shape_.length_m, static_cast<double>(k) * kHeightSpacing_m);
    std::vector<std::optional<double>> height(samples);
    // window is the half-width of the local fit in metres; tolerance goes to fit_gradients.
    double window = 60;
    double tolerance = 1.0;
    if (elevations_) {
      // A 30 m raster keeps the 60 m window; a 90 m one widens it to 180 m.
      out_.summary.heights_from = "the elevation model";
      // Two cells either side: a raster's own cells are no finer than that.
      window = std::max(window, 2 * elevations_->cell_size_m());
      sample_elevation_model(at, height);
    } else if (has_point_elevations()) {
      out_.summary.heights_from = "the points' <ele>";
      window = 150;
      tolerance = 1.25;
      std::vector<std::pair<double, double>> known;
      for (size_t i = 0; i < points_.size(); ++i) {
        if (points_[i].elevation_m) known.emplace_back(shape_.point_chainage[i], *points_[i].elevation_m);
      }
      // Sorted by chainage, as interpolate's binary search needs; stable, so points at one
      // chainage keep their order.
      std::stable_sort(known.begin(), known.end());
      // Every sample gets a height here, since has_point_elevations ensured at least two known
      // entries.
      for (size_t k = 0; k < samples; ++k) height[k] = interpolate(known, at[k]);
    } else {
      out_.summary.heights_from = "nowhere";
      say(MessageLevel::warning, "no heights: give --dem, or a GPS track with <ele>; the line is written level");
      // All samples are 0, so the emptiness check below cannot fail on this branch.
      for (auto& h : height) h = 0.0;
    }
    std::vector<std::pair<double, double>> known;
    for (size_t k = 0; k < samples; ++k) {
      if (height[k]) known.emplace_back(at[k], *height[k]);
    }
    // Only the elevation model branch can leave known empty, which is why the message names the
    // elevation input.
    if (known.empty()) {
      say(MessageLevel::error, "the elevation model covers none of the line", std::nullopt, settings_.elevation_input);
      return false;
    }
    std::vector<double> profile(samples);
    // Samples without a height take the straight line between the nearest known samples, or the
    // nearest known height beyond either end.
    for (size_t k = 0; k < samples; ++k) profile[k] = height[k] ? *height[k] : *interpolate(known, at[k]);

    // Through tunnels and over bridges the track runs straight from one end to the other, not over the ground.
    for (const bool tunnels : {true, false}) {
      for (const Tunnel& range : marked_ranges(tunnels)) {
        const double from = height_between_samples(profile, range.start_m);
        const double to = height_between_samples(profile, range.end_m);
        for (size_t k = 0; k < samples; ++k) {
          // Samples on the ends keep their heights; only those strictly inside change, so a range
          // shorter than 10 m may change nothing.
          if (at[k] <= range.start_m || at[k] >= range.end_m) continue;
          profile[k] = from + (to - from) * (at[k] - range.start_m) / (range.end_m - range.start_m);
        }
      }
    }

    // The profile every 50 m, each value a local straight-line fit of the samples around it.
    const auto steps = static_cast<size_t>(length_ / kCell_m) + 1;
    out_.heights_m.resize(steps);
    for (size_t k = 0; k < steps; ++k)
      out_.heights_m[k] = local_height(at, profile, static_cast<double>(k) * kCell_m, window);

    out_.gradients = fit_gradients(out_.heights_m, settings_.min_gradient_length_m, tolerance);
    for (GradientRecord& record : out_.gradients) {
      // A record of 170 per mille is written as 155, with a warning at its position.
      if (record.per_mille < -100 || record.per_mille > 155) {
        const int32_t kept = std::clamp(record.per_mille, -100, 155);
        say(MessageLevel::warning,
            "a gradient of " + std::to_string(record.per_mille) + " per mille lies outside the format's -100 to 155; " +
                "written as " + std::to_string(kept),
            record.position_m);
        record.per_mille = kept;
      }
      // Keeps the signed value of largest magnitude; on equal magnitudes the earlier record stays.
      out_.summary.steepest_per_mille = std::abs(record.per_mille) > std::abs(out_.summary.steepest_per_mille)
                                            ? record.per_mille
                                            : out_.summary.steepest_per_mille;
    }
    out_.summary.gradient_records = out_.gradients.size();
    return true;
  }

  bool has_point_elevations() const {
    size_t with = 0;
    for (const TrackPoint& p : points_) with += p.elevation_m ? 1U : 0U;
    // At least half the points and at least two must carry a height: 3 of 5 qualify (6 >= 5), 2 of
    // 5 do not.
    return with * 2 >= points_.size() && with >= 2;
  }

  // Looks up each sample chainage through the shape and the frame back on the earth, leaving a
  // sample empty where the model has no height.
  void sample_elevation_model(const std::vector<double>& at, std::vector<std::optional<double>>& height) {
    // Runs of samples without a height are told once each, with why.
    std::optional<size_t> gap_start;
    // A gap's kind is read from last_gap() at its first sample only, so a run mixing voids and
    // uncovered ground is reported as whichever came first.
    ElevationModel::Gap gap_kind = ElevationModel::Gap::none;
    const auto tell = [&](size_t end) {
      const bool void_cells = gap_kind == ElevationModel::Gap::void_cell;
      say(MessageLevel::warning,
          std::string(void_cells ? "the elevation model has voids" : "the elevation model does not cover the line") +
              " from " + metres(at[*gap_start]) + " to " + metres(at[end - 1]) +
              ": the heights there are drawn straight between the nearest known ones",
          static_cast<int32_t>(std::lround(at[*gap_start])), settings_.elevation_input);
    };
    for (size_t k = 0; k < at.size(); ++k) {
      height[k] = elevations_->height_at(frame_->to_earth(shape_.at(at[k])));
      if (!height[k]) {
        if (!gap_start) {
          gap_start = k;
          gap_kind = elevations_->last_gap();
        }
      } else if (gap_start) {
        tell(k);
        gap_start.reset();
      }
    }
    // A run reaching the end is told too, unless it began at the first sample: then the model
    // covered nothing and make_gradients raises the error instead.
    if (gap_start && *gap_start > 0) tell(at.size());
  }

  // known must be sorted by chainage. Outside its range the nearest end's height holds; inside,
  // the straight line between the entries around at: entries (0, 100) and (20, 110) give 102.5 at
  // 5.
  static std::optional<double> interpolate(const std::vector<std::pair<double, double>>& known, double at) {
    if (known.empty()) return std::nullopt;
    const auto upper = std::upper_bound(known.begin(), known.end(), at,
                                        [](double value, const auto& entry) { return value < entry.first; });
    if (upper == known.begin()) return known.front().second;
    if (upper == known.end()) return known.back().second;
    const auto& [a, ha] = *(upper - 1);
    const auto& [b, hb] = *upper;
    return b > a ? ha + (hb - ha) * (at - a) / (b - a) : ha;
  }

  // The profile between its two samples around `where`, drawn straight.
  static double height_between_samples(const std::vector<double>& values, double where) {
    // Values are taken to sit every 10 m from 0; where is clamped into that range, so past the
    // last sample its value holds. where = 1235 m gives k = 123.5, halfway between samples 123 and
    // 124.
    const double k = std::clamp(where / kHeightSpacing_m, 0.0, static_cast<double>(values.size() - 1));
    const auto low = static_cast<size_t>(std::floor(k));
    const size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (k - static_cast<double>(low));
  }

  // A weighted straight-line fit of the samples within `window` of `where`, evaluated there.
  static double local_height(const std::vector<double>& at, const std::vector<double>& values, double where,
                             double window) {
    double s0 = 0, s1 = 0, s2 = 0, r0 = 0, r1 = 0;
    // Starts at the first sample that can fall inside the window, relying on at[k] being k * 10.
    const auto first = static_cast<size_t>(std::max(0.0, std::floor((where - window) / kHeightSpacing_m)));
    for (size_t k = first; k < at.size() && at[k] <= where + window; ++k) {
      const double t = at[k] - where;
      const double u = std::abs(t) / window;
      if (u >= 1) continue;
      // Tricube weight, 1 at where and falling to 0 at the window's edge: with a 60 m window a
      // sample 30 m off has u = 0.5 and weight 0.875³ ≈ 0.67.
      const double w = std::pow(1 - u * u * u, 3);
      s0 += w;
      s1 += w * t;
      s2 += w * t * t;
      r0 += w * values[k];
      r1 += w * t * values[k];
    }
    // The weighted least-squares line a + b·t solves s0·a + s1·b = r0 and s1·a + s2·b = r1, and
    // its value at t = 0 is (r0·s2 − r1·s1) / d. Near the line's ends, where samples lie on one
    // side only, it follows the slope where a weighted mean would flatten it.
    const double d = s0 * s2 - s1 * s1;
    // No sample inside the window: fall back to the straight line between neighbouring samples.
    if (s0 <= 0) return height_between_samples(values, where);
    // A near-zero determinant, as with a single sample, leaves the slope undefined, so the
    // weighted mean is used.
    if (std::abs(d) < 1e-9 * s0 * s2) return r0 / s0;
    return (r0 * s2 - r1 * s1) / d;
  }

  // ---- tunnels, stations, speeds ----

  void make_tunnels() {
    // Only tunnels are kept; bridges served only to straighten the profile.
    out_.tunnels = marked_ranges(true);
    out_.summary.tunnels = out_.tunnels.size();
    for (const Tunnel& t : out_.tunnels)
      out_.summary.tunnel_length_m += static_cast<int32_t>(std::lround(t.end_m - t.start_m));
  }

  void find_stations() {
    std::vector<ImportedStation> found;
    // The line's bounding box, widened by kStationReach_m below, drops distant stations before
    // nearest_chainage is called.
    double low_x = std::numeric_limits<double>::infinity(), high_x = -low_x, low_y = low_x, high_y = -low_x;
    for (const FramePoint& p : shape_.line) {
      low_x = std::min(low_x, p.x);
      high_x = std::max(high_x, p.x);
      low_y = std::min(low_y, p.y);
      high_y = std::max(high_y, p.y);
    }
    for (const NamedPlace& station : input_.stations) {
      const FramePoint p = frame_->to_frame(station.place);
      if (p.x < low_x - kStationReach_m || p.x > high_x + kStationReach_m || p.y < low_y - kStationReach_m ||
          p.y > high_y + kStationReach_m) {
        continue;
      }
      double off = 0;
      const double chainage = shape_.nearest_chainage(p, off);
      if (off > kStationReach_m) continue;
      // position_m stays 0 until the stations are deduplicated and snapped below.
      found.push_back({station.name, station.place, 0, chainage, off});
    }
    // A station mapped twice (two nodes of one name) is the one nearer the line.
    std::stable_sort(found.begin(), found.end(),
                     [](const ImportedStation& a, const ImportedStation& b) { return a.off_line_m < b.off_line_m; });
    std::vector<ImportedStation> unique;
    for (const ImportedStation& s : found) {
      // Two entries of one name are twins when less than 2000 m apart along the line; as found is
      // sorted by distance from the line, the nearer is kept. Same-named stations further apart
      // both stay.
      const bool twin = std::any_of(unique.begin(), unique.end(), [&](const ImportedStation& u) {
        return u.name == s.name && std::abs(u.chainage_m - s.chainage_m) < 2000;
      });
      if (!twin) unique.push_back(s);
    }
    std::stable_sort(unique.begin(), unique.end(),
                     [](const ImportedStation& a, const ImportedStation& b) { return a.chainage_m < b.chainage_m; });
    // The last whole cell within the line: a 1234 m line gives 1200, so a station at chainage 1230
    // m, which rounds to 1250, is put at 1200.
    const int32_t last_position = length_ / kCell_m * kCell_m;
    for (ImportedStation& s : unique) s.position_m = std::clamp(nearest_cell(s.chainage_m), 0, last_position);
    out_.stations = std::move(unique);
    out_.summary.stations = out_.stations.size();
  }

  // A speed limit taking effect at a cell position.
  struct SpeedChange {
    int32_t position_m;
    int speed_kmh;
  };

  // Builds the speed changes from the stretches' maxspeed tags, starting with one at position 0,
  // with positions strictly rising and no two neighbours at the same speed.
  std::vector<SpeedChange> speeds() {
    // Where the map gives no limit, the one before holds; ahead of the first, the first.
    int first_known = 0;
    for (size_t i = 0; i + 1 < points_.size() && first_known == 0; ++i) first_known = points_[i].next.maxspeed_kmh;
    if (first_known == 0 && settings_.train) {
      say(MessageLevel::warning, "no maxspeed on the line: the train source's line speed is " +
                                     std::to_string(static_cast<int>(kDefaultSpeed_kmh)) + " km/h throughout");
    }
    // Rounds down to 5 km/h steps within 5 to 1275: 87 gives 85, 3 gives 5.
    const auto in_steps = [](int kmh) { return std::clamp(kmh / 5 * 5, 5, 1275); };
    std::vector<SpeedChange> changes = {
        {0, in_steps(first_known > 0 ? first_known : static_cast<int>(kDefaultSpeed_kmh))}};
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
      if (points_[i].next.maxspeed_kmh <= 0) continue;
      const int speed = in_steps(points_[i].next.maxspeed_kmh);
      const int in_force = changes.back().speed_kmh;
      if (speed == in_force) continue;
      const double at = shape_.point_chainage[i];
      // A lower limit holds from the cell it begins in, a higher one from the next whole cell.
      const int32_t position =
          std::min(speed < in_force ? down_to_cell(at) : up_to_cell(at), length_ / kCell_m * kCell_m);
      // A change landing at or before the last one's position replaces that one's speed, so the
      // latest limit in a cell wins: 60 from 3300 m, then a 40 tagged at 3340 m (down_to_cell
      // gives 3300), leaves 40 there.
      if (position <= changes.back().position_m) {
        changes.back().speed_kmh = speed;
      } else {
        changes.push_back({position, speed});
      }
      // If the replacement matches the speed before it, the change goes: 80 from 0, 60 tagged at
      // 3300.2 m and 80 again at 3300.8 m both snap to 3300, leaving just 80 from 0.
      if (changes.size() >= 2 && changes[changes.size() - 2].speed_kmh == changes.back().speed_kmh) changes.pop_back();
    }
    return changes;
  }

  // ---- the sources ----

  std::string curve_comment(const CurveSection& section) const {
    // Direction comes from the sign of turn_rad, negative being left; the comment gives the turn,
    // extent, measured radius, record classes and the stretch's sources.
    const CurvePiece& piece = section.piece;
    const double curvature = std::abs(piece.curvature());
    std::string text = "- " + std::string(piece.turn_rad < 0 ? "left" : "right") + " " +
                       degrees(std::abs(piece.turn_rad)) + " deg from " + metres(piece.start_m) + " to " +
                       metres(piece.end_m);
    text += curvature > 1e-9 ? ": radius " + metres(1 / curvature) + " measured" : ": straight";
    // A low class of 0 with several records means parts of the piece are straight; one record or
    // equal classes name a single class.
    if (section.low_class == section.high_class || section.low_class == 0) {
      text += section.low_class == 0 && section.records.size() > 1
                  ? "; class " + std::to_string(section.high_class) + " in parts between straight track"
                  : "; class " + std::to_string(section.high_class);
    } else {
      text +=
          "; classes " + std::to_string(section.low_class) + " and " + std::to_string(section.high_class) + " mixed";
    }
    text += "; " + sources_between(piece.start_m, piece.end_m);
    return text;
  }

  // The ways or points the stretch comes from.
  std::string sources_between(double from_m, double to_m) const {
    if (input_.kind == TrackKind::map) {
      // Way ids of the stretches overlapping the range, in route order; a repeat is dropped only
      // right after itself and id 0 is skipped. Beyond four ids the rest are counted: six ways
      // print four and "and 2 more".
      std::vector<int64_t> ways;
      for (size_t i = 0; i + 1 < points_.size(); ++i) {
        if (shape_.point_chainage[i + 1] <= from_m || shape_.point_chainage[i] >= to_m) continue;
        const int64_t way = points_[i].next.way_id;
        if (way != 0 && (ways.empty() || ways.back() != way)) ways.push_back(way);
      }
      if (ways.empty()) return "no way";
      std::string text = ways.size() == 1 ? "way" : "ways";
      for (size_t i = 0; i < ways.size() && i < 4; ++i) text += " " + std::to_string(ways[i]);
      if (ways.size() > 4) text += " and " + std::to_string(ways.size() - 4) + " more";
      return text;
    }
    // Otherwise the last point at or before from_m and the point after the last one before to_m,
    // kept in range: chainages 0, 100, 200, 300 and a range of 150 to 250 give points 1 to 3.
    size_t first = 0;
    size_t last = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
      if (shape_.point_chainage[i] <= from_m) first = i;
      if (shape_.point_chainage[i] < to_m) last = i + 1;
    }
    last = std::min(last, points_.size() - 1);
    return "points " + std::to_string(points_[first].source_id) + " to " + std::to_string(points_[last].source_id);
  }

  LineRecords line_records() {
    LineRecords records;
    records.length_m = length_;
    if (settings_.km_start_m) {
      const int64_t given = *settings_.km_start_m;
      // Nearest 50 m, half away from zero: 12345 gives 12350, with a warning as it differs from
      // what was given.
      records.km_reference_m = static_cast<int32_t>(std::llround(static_cast<double>(given) / kCell_m) * kCell_m);
      records.km_down = settings_.km_down;
      if (records.km_reference_m != given) {
        say(MessageLevel::warning, "the kilometre reading at metre 0 is written as " +
                                       std::to_string(*records.km_reference_m) +
                                       " m: kilometre references are multiples of 50 m");
      }
    }
    records.heading.push_back("- " + (settings_.name.empty() ? std::string("line") : settings_.name) +
                              " imported from " + input_.origin);
    records.heading.push_back("- " + metres(shape_.length_m) + " long; heights from " + out_.summary.heights_from);
    for (const CurveSection& section : out_.curves) {
      records.curves.push_back({curve_comment(section), section.records});
    }
    records.gradients = out_.gradients;

    // Cells already holding a board; each cell takes one at most.
    std::set<int32_t> board_cells;
    int mountains = 0;
    for (const Tunnel& tunnel : out_.tunnels) {
      const int32_t start = std::clamp(down_to_cell(tunnel.start_m), 0, length_);
      // A mountain spans at least one cell: a tunnel from 1010 to 1020 m becomes 1000 to 1050.
      const int32_t end = std::max(start + kCell_m, up_to_cell(tunnel.end_m));
      // The warning fires once, as the 81st tunnel is reached; tunnels merged into an earlier
      // section still count toward the 80.
      if (mountains == kMostMountains) {
        say(MessageLevel::warning, "more than 80 tunnels: the format holds 80 mountain sections; the rest are left out",
            start);
      }
      if (mountains++ >= kMostMountains) continue;
      MountainRecord mountain{start, end,
                              "- tunnel " + (tunnel.name.empty() ? std::string() : tunnel.name + " ") + "from " +
                                  metres(tunnel.start_m) + " to " + metres(tunnel.end_m)};
      // Overlapping or touching sections merge; the merged tunnel gets no boards and its own
      // comment is dropped.
      if (!records.mountains.empty() && records.mountains.back().end_m >= start) {
        records.mountains.back().end_m = std::max(records.mountains.back().end_m, end);
        continue;
      }
      records.mountains.push_back(mountain);
      if (tunnel.name.empty()) continue;
      // Boards at the portals: one in the tunnel's first cell, one in the first cell after it.
      for (const auto& [position, lines] :
           {std::pair{std::max(0, start - kCell_m), std::vector<std::string>{"Galleria", tunnel.name}},
            std::pair{end - kCell_m, std::vector<std::string>{"Fine", "Galleria"}}}) {
        // A board's cell is its position / 50 + 1: a tunnel section starting at 1000 m puts the
        // entry board at 950 m, cell 20.
        const int32_t cell = position / kCell_m + 1;
        // Cell 1 carries the compiler's stamp in the value a board would take: no board there.
        if (cell < 2 || board_cells.count(cell) || static_cast<int>(records.signs.size()) >= kMostBoards) continue;
        board_cells.insert(cell);
        records.signs.push_back({position, lines});
      }
    }
    std::stable_sort(records.signs.begin(), records.signs.end(),
                     [](const SignRecord& a, const SignRecord& b) { return a.position_m < b.position_m; });
    // train_records reads this count, so line_records must run first, as run() does.
    signs_ = static_cast<int>(records.signs.size());
    return records;
  }

  TrainRecords train_records() {
    TrainRecords records;
    for (const SpeedChange& change : speeds()) records.speeds.push_back({change.position_m, change.speed_kmh});
    // Stations stand 350 m apart at least, between the end of one and the start of the next.
    const int most = 78 - signs_;
    int32_t previous_end = std::numeric_limits<int32_t>::min();
    // The timetable starts at 08:00:00.
    double clock_s = 8 * 3600;
    int32_t previous_position = 0;
    for (size_t i = 0; i < out_.stations.size(); ++i) {
      const ImportedStation& s = out_.stations[i];
      StationRecord station;
      station.name = s.name;
      station.position_m = s.position_m;
      station.first = records.stations.empty();
      // The first station is kind 7, 300 m long, spanning 300 m either side of its position; the
      // others are kind 11, 400 m, centred on theirs.
      station.kind = station.first ? 7 : 11;
      station.length_m = station.first ? 300 : 400;
      const int32_t start = station.first ? s.position_m - station.length_m : s.position_m - station.length_m / 2;
      const int32_t end = station.first ? s.position_m + station.length_m : s.position_m + station.length_m / 2;
      // previous_end belongs to the last station kept. With the first at 2000 m (end 2300), one at
      // 2800 m starts at 2600, 2250 < 2300, and is left out; one at 2900 m starts at 2700 and
      // stays.
      if (!station.first && start - 350 < previous_end) {
        say(MessageLevel::warning,
            "station " + s.name + " stands too near the one before it (the format keeps 350 m between stations); " +
                "it is left out of the train source",
            s.position_m);
        continue;
      }
      if (station.first && end / kCell_m - 1 <= 1) {
        say(MessageLevel::warning,
            "station " + s.name + " stands too near the start of the line for its stop; " +
                "it is left out of the train source",
            s.position_m);
        continue;
      }
      // Reaching the limit ends the loop, so no later station is tried.
      if (static_cast<int>(records.stations.size()) >= most) {
        say(MessageLevel::warning,
            "more stations than the table holds beside the sign boards; " + s.name + " and those after it are left out",
            s.position_m);
        break;
      }
      // Each later station adds the run from the last kept one and a minute's stop. At 80 km/h
      // over 5000 m the run is 342.2 s, so the second station reads 08:06:42.
      if (!station.first) clock_s += run_s(records.speeds, previous_position, s.position_m) + kStationStop_s;
      const auto seconds = static_cast<int64_t>(std::lround(clock_s));
      // Hours wrap past midnight through % 24.
      station.hour = static_cast<int>(seconds / 3600 % 24);
      station.minute = static_cast<int>(seconds / 60 % 60);
      station.second = static_cast<int>(seconds % 60);
      previous_end = end;
      previous_position = s.position_m;
      records.stations.push_back(station);
    }
    if (!records.stations.empty()) records.stations.back().last = true;
    if (records.stations.empty()) {
      say(MessageLevel::warning,
          "no station or halt within " + metres(kStationReach_m) + " of the line: the train source has no stations");
    }
    return records;
  }

  // The lowest line speed from one position up to another.
  static double lowest_speed_kmh(const std::vector<SpeedRow>& speeds, int32_t from_m, int32_t to_m) {
    // Starts from the row in force at from_m, the last one at or before it as rows ascend, then
    // takes the lowest row starting strictly between the two positions; the 80 km/h start stays
    // only if no row lies at or before from_m, and 5 km/h is the floor.
    double lowest = kDefaultSpeed_kmh;  // in force at `from_m`
    for (const SpeedRow& row : speeds) {
      if (row.position_m <= from_m) lowest = row.speed_kmh;
    }
    for (const SpeedRow& row : speeds) {
      if (row.position_m > from_m && row.position_m < to_m) lowest = std::min<double>(lowest, row.speed_kmh);
    }
    return std::max(lowest, 5.0);
  }

  // From rest at one station to rest at the next: see kTimetableShare.
  static double run_s(const std::vector<SpeedRow>& speeds, int32_t from_m, int32_t to_m) {
    // Cruising the whole distance at v, plus v / (2a) each for pulling away and braking: reaching
    // v at a takes v / a seconds over v² / (2a) metres, which cruising would cover in half that
    // time.
    const double speed_mps = lowest_speed_kmh(speeds, from_m, to_m) * kTimetableShare / 3.6;
    return (to_m - from_m) / speed_mps + speed_mps / (2 * kTimetablePullAway_mps2) +
           speed_mps / (2 * kTimetableBraking_mps2);
  }

  // input_ and settings_ are references, valid because import_line runs the Importer at once.
  const TrackInput& input_;
  // Null when no elevation model was given.
  ElevationModel* elevations_;
  const ImportSettings& settings_;
  std::vector<TrackPoint> points_;
  // Empty until run() builds it from the points.
  std::optional<LocalFrame> frame_;
  TrackShape shape_;
  // The route length in whole metres, between 100 and 1000000 once run() passes its checks.
  int32_t length_ = 0;
  std::vector<CurvePiece> pieces_;
  // Number of sign boards line_records wrote, read by train_records.
  int signs_ = 0;
  // Moved out when run() returns.
  ImportedLine out_;
};

}  // namespace

// The Importer lives only for this call, so the references it keeps stay valid.
ImportedLine import_line(const TrackInput& input, ElevationModel* elevations, const ImportSettings& settings) {
  return Importer(input, elevations, settings).run();
}

std::string summary_text(const ImportedLine& line) {
  const ImportSummary& s = line.summary;
  char text[1024];
  // With no curved piece the smallest radius is empty and printed as "none".
  std::string radius = s.smallest_radius_m ? std::to_string(std::lround(*s.smallest_radius_m)) + " m" : "none";
  // snprintf cuts the text at 1024 bytes rather than writing past the buffer.
  std::snprintf(text, sizeof text,
                "length: %d m\n"
                "curves: %zu (%zu curve records), smallest radius %s\n"
                "gradients: %zu records, steepest %d per mille; heights from %s\n"
                "tunnels: %zu (%d m)\n"
                "stations: %zu\n",
                s.length_m, s.curves, s.curve_records, radius.c_str(), s.gradient_records, s.steepest_per_mille,
                s.heights_from.c_str(), s.tunnels, s.tunnel_length_m, s.stations);
  return text;
}

}  // namespace scenario::import
