/*
 * Turns the findings of the route-wide checks into the warnings the author is told.
 * RailwayWarnings keeps the shared checks and the model, and has one method per analysis:
 * overwrites, speeds and timetable. Each method builds a message and a Said with a location and
 * related records, and passes them through warn to SourceChecks::warn. tell_railway_findings runs
 * the three in that order, the timetable only when told it is sound. Small helpers format lists,
 * seconds, speeds and clock times.
 */
#include "compiler/railway_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "compiler/cell_rules.h"
#include "compiler/line_placement.h"
#include "compiler/overwrites.h"
#include "compiler/value_codecs.h"

namespace scenario {
namespace {

// "41", "41 and 39", "41, 39 and 37".
template <typename Number>
std::string listed(const std::vector<Number>& numbers) {
  std::string text;
  for (size_t i = 0; i < numbers.size(); ++i) {
    // For {41, 39, 37}, i = 1 adds ", " and i = 2, the last, adds " and ", giving "41, 39 and 37".
    // One number gets no separator, and an empty vector gives an empty string.
    if (i > 0) text += i + 1 == numbers.size() ? " and " : ", ";
    text += std::to_string(numbers[i]);
  }
  return text;
}

std::string seconds(int64_t value) { return std::to_string(value) + " s"; }
std::string kmh(int64_t value) { return std::to_string(value) + " km/h"; }

class RailwayWarnings {
 public:
  // Both are held by reference, so the shared checks and the model must outlive the warnings
  // object.
  RailwayWarnings(SourceChecks& shared, const RouteModel& model) : shared_(shared), model_(model) {}

  void overwrites(const Overwrites& found) {
    for (const ApproachCodesReplaced& replaced : found.approach_codes) approach_codes(replaced);
    for (const MarkerReplaced& replaced : found.markers) {
      // The station is found by its number in the model's table; the warning is located at that
      // station's position.
      const TableRecord& station = station_record(replaced.station);
      const std::string marker(marker_name(replaced.marker, MarkerWording::in_sentence));
      Said said = located(station.position);
      // The related entry points the author at the record whose marker was lost.
      said.related.push_back({replaced.holder, "the record that put " + marker + " into cell " +
                                                   std::to_string(replaced.cell)});
      warn(Warning::stop_point_over_marker, replaced.station_at,
           "this station's stop point goes into cell " + std::to_string(replaced.cell) + " over " + marker + " (" +
               line_reference(replaced.holder, replaced.station_at.source) + "), which is lost",
           said);
    }
    for (const SettingReplaced& replaced : found.settings) {
      Said said;
      // The related entry points at the earlier record; the warning itself is raised on the later
      // one.
      said.related.push_back({replaced.earlier, "the " + replaced.keyword + " it replaces"});
      warn(Warning::record_kept_once, replaced.later,
           "this " + replaced.keyword + " replaces the one on " +
               line_reference(replaced.earlier, replaced.later.source) + ": only the last is kept",
           said);
    }
    for (const SlowdownEndReplaced& replaced : found.slowdown_ends) {
      // The cell named is the shared cell of the start and end boards, found by find_overwrites.
      warn(Warning::slowdown_end_lost, replaced.slowdown,
           "the slowdown is " + metres(replaced.length_m) + " long: its end board falls in its start board's cell, " +
               std::to_string(replaced.cell) + ", where the start board replaces it",
           located(replaced.start_m, static_cast<int32_t>(replaced.cell)));
    }
  }

  void speeds(const SpeedFindings& found) {
    for (const CurveTooFast& curve : found.curves) {
      // The allowed speed is floored to whole km/h. The hint then rounds down to a multiple of 5:
      // for an allowed speed of 87.6, allowed is 87 and the hint says 85 km/h.
      const auto allowed = static_cast<int32_t>(std::floor(curve.allowed_kmh));
      Said said = located(curve.curve.record.start_m);
      said.related.push_back({curve.row.at, "the line speed limit of " + kmh(curve.row.record.speed_kmh)});
      said.hint = "lower it to " + kmh(allowed - allowed % 5) + " here";
      warn(Warning::curve_too_fast, curve.curve.at,
           "the line speed limit through this curve is " + kmh(curve.row.record.speed_kmh) + " (" +
               line_reference(curve.row.at, curve.curve.at.source) + "), above the " + kmh(allowed) +
               " that a curve of class " + std::to_string(curve.curve.record.curve_class) + ", radius " +
               metres(std::lround(curve_radius_m(curve.curve.record.curve_class))) + ", allows",
           said);
    }
    for (const SpeedBoardDisagrees& board : found.boards) {
      const int32_t position = board.board.record.position_m;
      const std::string row = line_reference(board.row.at, board.board.at.source);
      const std::string shown = "this board shows " + shown_speeds(board.board.record) + ", but the line speed limit ";
      Said said = located(position, speed_board_cell(position));
      said.related.push_back({board.row.at, "the line speed limit of " + kmh(board.row.record.speed_kmh)});
      // starts_near picks the wording. With it, the message names the row starting near the board.
      // Without it, the message names the row in force where the board stands and says no row
      // starts within kSpeedBoardReach.
      warn(Warning::speed_board_unlike_line, board.board.at,
           board.starts_near ? shown + "that starts at " + metres(board.row.record.position_m) + " (" + row + ") is " +
                                   kmh(board.row.record.speed_kmh)
                             : shown + "where it stands is " + kmh(board.row.record.speed_kmh) + " (" + row +
                                   "), and none starts within " + metres(kSpeedBoardReach) + " of it",
           said);
    }
    for (const SlowdownNotSlower& slowdown : found.slowdowns) {
      // The warning is placed at the slowdown's start and its start board's cell.
      Said said = located(slowdown.slowdown.record.start_m, start_cell(slowdown.slowdown.record));
      said.related.push_back({slowdown.row.at, "the line speed limit of " + kmh(slowdown.row.record.speed_kmh)});
      warn(Warning::slowdown_not_slower, slowdown.slowdown.at,
           "the slowdown's " + kmh(slowdown.slowdown.record.speed_kmh) + " is no lower than the line speed limit of " +
               kmh(slowdown.row.record.speed_kmh) + " through it (" +
               line_reference(slowdown.row.at, slowdown.slowdown.at.source) + "): it slows nothing",
           said);
    }
    for (const SlowdownsOverlap& overlap : found.overlaps) {
      const SlowdownRecord& later = overlap.later.record;
      const SlowdownRecord& earlier = overlap.earlier.record;
      Said said = located(later.start_m, start_cell(later));
      said.related.push_back({overlap.earlier.at, "the slowdown it overlaps"});
      // The ends are summed in int64_t, so a start and length near the int32_t limit cannot
      // overflow.
      warn(Warning::overlapping_slowdowns, overlap.later.at,
           "this slowdown, from " + metres(later.start_m) + " to " + metres(int64_t{later.start_m} + later.length_m) +
               ", overlaps the one from " + metres(earlier.start_m) + " to " +
               metres(int64_t{earlier.start_m} + earlier.length_m) + " (" +
               line_reference(overlap.earlier.at, overlap.later.at.source) + ")",
           said);
    }
  }

  void timetable(const std::vector<TimetableFinding>& findings) {
    for (const TimetableFinding& finding : findings) {
      const TimetableRun& run = finding.run;
      // A run whose station records cannot be found gives no warning.
      const Read<StationRead>* to = shared_.records.station(run.to.number);
      const Read<StationRead>* from = shared_.records.station(run.from.number);
      if (to == nullptr || from == nullptr) continue;
      // Timetable runs come from stations, which are train-source records, so the related line is
      // always taken in the train source.
      const std::string from_line = line_reference(from->at, SourceFile::train);
      const std::string from_name = station_named(run.from.number, station_record(run.from.number));
      const std::string to_name = station_named(run.to.number, station_record(run.to.number));
      // The warning is located at the destination station's position and raised on its record.
      Said said = located(station_record(run.to.number).position);
      said.related.push_back({from->at, from_name + " at " + clock_time(run.from.time_s)});
      if (finding.kind == TimetableFinding::Kind::backwards) {
        warn(Warning::timetable_backwards, to->at,
             to_name + " is timed " + clock_time(run.to.time_s) + ", before " + from_name + " at " +
                 clock_time(run.from.time_s) + " (" + from_line + "): times must not go backwards along the route",
             said);
        continue;
      }
      // The time needed is the running time plus the stop at the destination. For example, 300 s
      // running and a 60 s stop need 360 s; a scheduled 330 s leaves the message at 30 s short.
      const int64_t needed = int64_t{*run.running_s} + run.to.stop_s;
      warn(Warning::run_too_short, to->at,
           "the run from " + from_name + " at " + clock_time(run.from.time_s) + " (" + from_line + ") to " + to_name +
               " at " + clock_time(run.to.time_s) + " is given " + seconds(run.scheduled_s) + " but needs at least " +
               seconds(needed) + " (" + seconds(*run.running_s) + " running, " +
               (run.to.stop_s > 0 ? seconds(run.to.stop_s) + " stop" : std::string("no stop")) +
               "): " + seconds(needed - run.scheduled_s) + " short",
           said);
    }
  }

 private:
  void warn(Warning warning, const RecordRef& at, const std::string& message, const Said& said) {
    shared_.warn(warning, at.source, at.place, message, said);
  }

  // Station records are indexed in the model's table by station number.
  const TableRecord& station_record(int32_t number) const { return model_.table.at(static_cast<size_t>(number)); }

  // "this signal's approach codes replace 2 of the 4 of station 2 "B" (line 6), in cells 41 and 39"
  void approach_codes(const ApproachCodesReplaced& replaced) {
    const ApproachWriter& later = replaced.later;
    const ApproachWriter& earlier = replaced.earlier;
    // A station is named by its number and name; a signal only by its position.
    const std::string earlier_name = earlier.station ? station_named(earlier.number, station_record(earlier.number))
                                                     : "the signal at " + metres(earlier.position_m);
    // "cell " for one replaced cell, "cells " for more, so the sentence agrees with the listed
    // numbers.
    const std::string cells = replaced.cells.size() == 1 ? "cell " : "cells ";
    // A signal's warning carries the cell it stands in; a station's carries only its position.
    Said said = located(later.position_m, later.station ? std::nullopt
                                                        : std::optional<int32_t>(
                                                              static_cast<int32_t>(signal_cell(later.position_m))));
    said.related.push_back({earlier.at, "the " + std::string(earlier.station ? "station" : "signal") +
                                            " whose approach codes are replaced"});
    warn(Warning::approach_codes_replaced, later.at,
         std::string("this ") + (later.station ? "station" : "signal") + "'s approach codes replace " +
             std::to_string(replaced.cells.size()) + " of the " + std::to_string(earlier.codes) + " of " +
             earlier_name + " (" + line_reference(earlier.at, later.at.source) + "), in " + cells +
             listed(replaced.cells),
         said);
  }

  // The speeds a board shows, each once, in rising order: "60 and 80 km/h".
  static std::string shown_speeds(const SpeedBoard& board) {
    // The set drops duplicates and orders the speeds. Zeros mean no speed and are left out, so s
    // speeds {60, 80, 0} and d speeds {60, 0, 0} give "60 and 80 km/h".
    std::set<int32_t> speeds;
    for (const auto& set : {board.s_speeds, board.d_speeds}) {
      for (const int32_t speed : set) {
        if (speed != 0) speeds.insert(speed);
      }
    }
    return listed(std::vector<int32_t>(speeds.begin(), speeds.end())) + " km/h";
  }

  // The start board's cell, narrowed to int32_t for the location.
  static int32_t start_cell(const SlowdownRecord& slowdown) {
    return static_cast<int32_t>(slowdown_cells(slowdown).start);
  }

  SourceChecks& shared_;
  const RouteModel& model_;
};

}  // namespace

// time_of_day splits the count into hours, minutes and seconds, plus a sign; each part is
// zero-padded to two digits. For example, 35940 s is 9 h 59 min 0 s and gives "09:59:00"; a
// negative count gets a leading "-".
std::string clock_time(int64_t seconds) {
  const TimeOfDay time = time_of_day(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%s%02llu:%02llu:%02llu", time.negative ? "-" : "",
                static_cast<unsigned long long>(time.hours), static_cast<unsigned long long>(time.minutes),
                static_cast<unsigned long long>(time.seconds));
  return text;
}

// The overwrites and the speed checks always run; the timetable runs are built and checked only
// when timetable_sound.
void tell_railway_findings(SourceChecks& shared, const RouteModel& model, const RailwaySettings& settings,
                           bool timetable_sound) {
  RailwayWarnings warnings(shared, model);
  const RecordsRead& records = shared.records;
  warnings.overwrites(find_overwrites(records, model));
  warnings.speeds(check_speeds(records, settings.curves));
  if (timetable_sound) {
    // The number of stations read is passed on, narrowed to int32_t, to bound the timetable runs.
    const auto stations = static_cast<int32_t>(records.stations.size());
    warnings.timetable(check_timetable(timetable_runs(model, stations, settings.train)));
  }
}

}  // namespace scenario
