#pragma once

// The records of both sources as the readers read and placed them, each with
// where its keyword stands, in the order they were read: what the railway
// checks look at besides the cells. A record that the reading refused, or
// never reached, is not here.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/build_errors.h"
#include "compiler/train_placement.h"
#include "compiler/value_codecs.h"
#include "source/input_error.h"

namespace scenario {

// A record as the diagnostics name it: its source and the place of its keyword.
struct RecordRef {
  SourceFile source = SourceFile::none;
  SourcePlace place;

  bool operator==(const RecordRef&) const = default;
};

// One record read, and when: `sequence` counts every record of both sources
// in the order the readers placed them.
template <typename Record>
struct Read {
  Record record;
  RecordRef at;
  int64_t sequence = 0;
};

// A curve record: its start, its length and its class (see kCurveClassTurns).
struct CurveRead {
  int32_t start_m = 0;
  int32_t length_m = 0;
  int32_t curve_class = 0;  // 1 to 6
};

// A line speed limit from its position on (a `velocita` row).
struct SpeedRowRead {
  int32_t position_m = 0;
  int32_t speed_kmh = 0;
};

// An `abbattimento` record: a code point, or a code-off point for a value of 0 or less.
struct CodePointRead {
  int32_t position_m = 0;
  int32_t value = 0;
};

// A station placed: its number is its table record, which holds the rest.
struct StationRead {
  int32_t number = 0;
};

// A record that keeps one value for the whole scenario, so that a second one
// replaces the first: the general records of the line source and the train's
// own data.
enum class Setting : uint8_t {
  route_length,
  km_reference_three,
  km_reference_two,
  km_reference_one,
  background_one,
  background_two,
  background_three,
  signal_repetition,
  braked_mass,
  cars,
  clock,
  sand,
};

struct SettingRead {
  Setting setting = Setting::route_length;
  std::string keyword;  // as written, UTF-8
};

struct RecordsRead {
  // ---- line source ----
  std::vector<Read<SettingRead>> settings;  // both sources'
  std::vector<Read<CurveRead>> curves;
  std::vector<Read<SpeedBoard>> speed_boards;
  std::vector<Read<int32_t>> sign_boards;  // positions
  // ---- train source ----
  std::vector<Read<SpeedRowRead>> speed_rows;
  std::vector<Read<SignalRecord>> signals;
  std::vector<Read<SlowdownRecord>> slowdowns;  // with all their boards in place
  std::vector<Read<CodePointRead>> code_points;
  std::vector<Read<StationRead>> stations;

  int64_t next_sequence() { return sequence_++; }
  // The station of that number, when it was placed.
  const Read<StationRead>* station(int32_t number) const;

 private:
  int64_t sequence_ = 0;
};

inline const Read<StationRead>* RecordsRead::station(int32_t number) const {
  for (const Read<StationRead>& station : stations) {
    if (station.record.number == number) return &station;
  }
  return nullptr;
}

}  // namespace scenario
