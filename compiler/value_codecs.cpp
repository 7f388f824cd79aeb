/*
 * Packs values read from the source into cell and table fields, and decodes several of them back
 * for other readers. Speed boards, signals and approach codes are packed into decimal digit
 * groups, and their decoders undo this with / and %. Station extents are derived from the
 * station's position, kind and length, and station_length_m recovers the length. Kilometre
 * references are collected from three table records and sorted by where they start, so
 * km_reading_m can scan them in order.
 */
#include "compiler/value_codecs.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "compiler/arithmetic.h"
#include "source/input_error.h"

namespace scenario {

// ---- speed limit ----

uint8_t speed_units(int32_t speed_kmh) {
  // The cell stores units of 5 km/h. For example, 123 km/h gives 24.6, which rounds to 25 units.
  const double units = nearest_even(speed_kmh / 5.0);
  // The range is checked on the rounded units, so the limit applies after rounding.
  if (units < 0 || units > 255) {
    throw InputError("speed " + std::to_string(speed_kmh) +
                     " km/h does not fit a cell, which keeps 0 to 1277 km/h in steps of 5 km/h");
  }
  return static_cast<uint8_t>(units);
}

// ---- gradient and adhesion ----

uint8_t stored_gradient(int64_t per_mille) { return low_8_bits(per_mille + 100); }

uint8_t stored_adhesion(int64_t percent) { return low_8_bits(percent); }

// ---- speed-limit indicator board ----

void pack_speed_board(const SpeedBoard& board, Cell& cell) {
  // The left speed counts hundreds of 5 km/h units and the right speed counts single units. For
  // example, 80 and 60 pack to 1600 + 12 = 1612.
  const auto packed_speeds = [](int32_t s_speed, int32_t d_speed) {
    return nearest_even_as<int16_t>(static_cast<double>(s_speed) * 20 + static_cast<double>(d_speed) / 5);
  };
  const int16_t value1 = packed_speeds(board.s_speeds[0], board.d_speeds[0]);
  const int16_t value2 = packed_speeds(board.s_speeds[1], board.d_speeds[1]);
  const int16_t value3 = packed_speeds(board.s_speeds[2], board.d_speeds[2]);
  const int32_t stripes = int32_t{board.s_stripes} * 10 + board.d_stripes;
  // The three speed values and the stripe count are all computed and checked before any field is
  // written, so a throw leaves the cell unchanged.
  if (stripes < std::numeric_limits<int16_t>::min() || stripes > std::numeric_limits<int16_t>::max()) {
    throw InputError("stripes " + std::to_string(stripes) + " do not fit a signed 16-bit value");
  }
  cell.value1 = value1;
  cell.value2 = value2;
  cell.value3 = value3;
  cell.value4 = static_cast<int16_t>(stripes);
}

DecodedSpeedBoard speed_board_of(const Cell& cell) {
  DecodedSpeedBoard board;
  const std::array<int16_t, 3> packed = {cell.value1, cell.value2, cell.value3};
  for (size_t i = 0; i < packed.size(); ++i) {
    // This undoes the packing: 1612 / 100 * 5 = 80 and 1612 % 100 * 5 = 60.
    board.left.speeds_kmh[i] = packed[i] / 100 * 5;
    board.right.speeds_kmh[i] = packed[i] % 100 * 5;
  }
  board.left.stripes = cell.value4 / 10;
  board.right.stripes = cell.value4 % 10;
  return board;
}

// ---- signal ----

int64_t combined_signal_type(const SignalRecord& signal) { return int64_t{signal.s_type} * 3 + signal.d_type; }

void pack_signal(const SignalRecord& signal, Cell& cell) {
  // value4 keeps the tens digit above the combined type. For example, tens 1 with s_type 2 and
  // d_type 1 gives 10 + 7 = 17.
  cell.value4 = low_16_bits(int64_t{signal.type_tens} * 10 + combined_signal_type(signal));
  cell.value1 = low_16_bits(int64_t{signal.s1} * 10 + signal.d1);
  cell.value2 = low_16_bits(int64_t{signal.s2} * 10 + signal.d2);
  cell.value3 = low_16_bits(int64_t{signal.s3} * 10 + signal.d3);
  // Short times are raised to the least the simulator keeps.
  const int32_t time = signal.time >= 1 && signal.time <= 100 ? 101 : signal.time;
  // Only signals of s_type 2 keep a time; every other signal stores 0.
  cell.signal_time = signal.s_type == 2 ? low_8_bits(time) : 0;
}

SignalCodes signal_codes_of(const Cell& cell) {
  SignalCodes codes;
  codes.tens = cell.value4 / 10;
  // This reverses the earlier example: 17 % 10 = 7, so the left type is 7 / 3 = 2 and the right
  // type is 7 % 3 = 1.
  codes.left_type = cell.value4 % 10 / 3;
  codes.right_type = cell.value4 % 10 % 3;
  const std::array<int16_t, 3> packed = {cell.value1, cell.value2, cell.value3};
  for (size_t i = 0; i < packed.size(); ++i) {
    codes.left_values[i] = packed[i] / 10;
    codes.right_values[i] = packed[i] % 10;
  }
  codes.time = cell.signal_time;
  return codes;
}

// ---- approach codes ----

uint8_t approach_code(int64_t target, int step) { return low_8_bits(target * 10 + step); }

// For example, code 81 decodes to target 8 and step 1, which is how approach_code builds it.
Approach approach_of(uint8_t code) { return {code / 10, code % 10}; }

// ---- station area ----

bool is_terminal_station_kind(uint8_t kind) { return kind == 5 || kind == 6; }
bool is_symmetric_station_kind(uint8_t kind) { return kind == 7 || kind == 8; }

void pack_station_extent(TableRecord& station, int32_t length_m) {
  const double p = station.position;
  const double l = length_m;
  if (is_terminal_station_kind(station.kind)) {
    // Terminal kinds reach back the whole length and end 150 m past the position. Their byte3 is
    // cleared.
    station.end = nearest_even_as<int32_t>(p + 150);
    station.start = nearest_even_as<int32_t>(p - l);
    station.byte3 = 0;
  } else if (is_symmetric_station_kind(station.kind)) {
    station.start = nearest_even_as<int32_t>(p - l);
    station.end = nearest_even_as<int32_t>(p + l);
    station.byte3 = 0;
  } else {
    station.start = nearest_even_as<int32_t>(p - l / 2);
    // Other kinds are centred on the position, and a nonzero byte3 adds 50 m at the end. For
    // example, position 1000 and length 400 with byte3 set give 800 to 1250.
    station.end = nearest_even_as<int32_t>(station.byte3 != 0 ? l / 2 + p + 50 : l / 2 + p);
  }
}

int32_t station_length_m(const TableRecord& station) {
  // The terminal and symmetric kinds reach back the whole length from the
  // position; the others lie half before it and half after it.
  const int64_t before = int64_t{station.position} - station.start;
  const bool reaches_back = is_terminal_station_kind(station.kind) || is_symmetric_station_kind(station.kind);
  // The subtraction and doubling are done in 64 bits and then clamped, so a damaged record cannot
  // overflow the 32-bit result.
  return static_cast<int32_t>(std::clamp<int64_t>(reaches_back ? before : 2 * before, INT32_MIN, INT32_MAX));
}

// ---- times ----

int32_t pack_time_of_day(int32_t hour, int32_t minute, int32_t second) {
  // For example, 1:02:03 gives (60 + 2) * 60 + 3 = 3723 seconds.
  return nearest_even_as<int32_t>((static_cast<double>(hour) * 60 + minute) * 60 + second);
}

TimeOfDay time_of_day(int64_t seconds) {
  // The magnitude in 64 bits unsigned: the most negative value has no positive twin.
  const uint64_t s = seconds < 0 ? uint64_t{0} - static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
  // 3723 seconds comes back as hour 1, minute 2, second 3. A negative time is flagged and shown
  // with its magnitude.
  return {seconds < 0, s / 3600, s / 60 % 60, s % 60};
}

// ---- kilometre references ----

std::vector<KmReference> km_references(const std::array<TableRecord, kTableRecords>& table) {
  std::vector<KmReference> references;
  for (int index : {kKmReferenceOne, kKmReferenceTwo, kKmReferenceThree}) {
    const TableRecord& r = table[static_cast<size_t>(index)];
    // A record with start, end and position all zero is taken as unused and skipped.
    if (r.start == 0 && r.end == 0 && r.position == 0) continue;
    const bool falling = r.position == 1;
    // A damaged table may hold any end: taken back by the shift in 64 bits, kept within 32.
    const int64_t value = falling ? std::max<int64_t>(int64_t{r.end} - kFallingReferenceShift,
                                                      std::numeric_limits<int32_t>::min())
                                  : r.end;
    references.push_back({index, r.start, static_cast<int32_t>(value), falling});
  }
  // The sort is stable, so references that start at the same place stay in the order One, Two,
  // Three.
  std::stable_sort(references.begin(), references.end(),
                   [](const KmReference& a, const KmReference& b) { return a.from_m < b.from_m; });
  return references;
}

std::optional<double> km_reading_m(std::span<const KmReference> references, double position_m) {
  std::optional<double> reading;
  for (const KmReference& reference : references) {
    // Because the references are sorted, the last one starting at or before the position wins. A
    // position before every reference gives no reading.
    if (reference.from_m <= position_m) reading = reference.reading_at(position_m);
  }
  return reading;
}

}  // namespace scenario
