#pragma once

// What a record writes over what an earlier one left, where the format lets
// it without a build error: approach codes are written whatever a cell
// holds, a station's stop point whatever marker stands in its cell, a record
// that keeps one value for the whole scenario replaces the value of the one
// before, and a slowdown shorter than half a cell puts its start board over
// its own end board. Found by going over the records in the order they were
// placed, with the cell rules of their placement.

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/records_read.h"
#include "compiler/route_model.h"

namespace scenario {

// A record that writes approach codes: a signal, or a station with a stop point.
struct ApproachWriter {
  RecordRef at;
  bool station = false;
  int32_t number = 0;      // a station's
  int32_t position_m = 0;  // a signal's
  int codes = 0;           // how many approach codes it writes

  bool operator==(const ApproachWriter&) const = default;
};

// `later` wrote its approach codes over some of `earlier`'s, in `cells`.
struct ApproachCodesReplaced {
  ApproachWriter later;
  ApproachWriter earlier;
  std::vector<int64_t> cells;  // in the order `later` writes them

  bool operator==(const ApproachCodesReplaced&) const = default;
};

// Station `station`'s stop point went into `cell`, over the marker that
// `holder` had put there.
struct MarkerReplaced {
  RecordRef station_at;
  int32_t station = 0;
  int64_t cell = 0;
  uint8_t marker = kNothing;
  RecordRef holder;

  bool operator==(const MarkerReplaced&) const = default;
};

// A second record of a kind the scenario keeps once.
struct SettingReplaced {
  Setting setting = Setting::route_length;
  std::string keyword;  // the later record's, as written (UTF-8)
  RecordRef later;
  RecordRef earlier;

  bool operator==(const SettingReplaced&) const = default;
};

// A slowdown whose end board falls in its start board's cell, where the start board replaces it.
struct SlowdownEndReplaced {
  RecordRef slowdown;
  int32_t start_m = 0;
  int32_t length_m = 0;
  int64_t cell = 0;

  bool operator==(const SlowdownEndReplaced&) const = default;
};

struct Overwrites {
  std::vector<ApproachCodesReplaced> approach_codes;
  std::vector<MarkerReplaced> markers;
  std::vector<SettingReplaced> settings;
  std::vector<SlowdownEndReplaced> slowdown_ends;
};

// `model` holds the stations' records, whose areas place their codes and stop points.
Overwrites find_overwrites(const RecordsRead& records, const RouteModel& model);

}  // namespace scenario
