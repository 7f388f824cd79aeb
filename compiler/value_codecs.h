#pragma once

// How each value a record sets is kept in a cell or a table record, and how
// it is read back: every packing beside its unpacking, so that the two cannot
// drift apart. The packings are the compiled bytes; a value they cannot keep
// is malformed input (InputError) where the record is refused whole.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "compiler/route_model.h"

namespace scenario {

// ---- speed limit: units of 5 km/h in one byte ----

// nearest-even(speed / 5); a speed beyond 8 bits of units throws InputError.
uint8_t speed_units(int32_t speed_kmh);
inline int32_t speed_kmh_of_units(uint8_t units) { return units * 5; }
inline int32_t speed_limit_kmh(const Cell& cell) { return speed_kmh_of_units(cell.speed_limit); }

// ---- gradient: per mille plus 100 in one byte ----

// The low 8 bits of gradient + 100: -100 to 155 read back as written.
uint8_t stored_gradient(int64_t per_mille);
inline int32_t gradient_per_mille(uint8_t stored) { return stored - 100; }
inline int32_t gradient_per_mille(const Cell& cell) { return gradient_per_mille(cell.gradient); }

// ---- adhesion: percent in one byte ----

uint8_t stored_adhesion(int64_t percent);  // the low 8 bits

// ---- speed-limit indicator board ----

// An `indicatori_v` record: a board with the three speeds of each of its two
// sets (s, the left, and d, the right) and their stripes.
struct SpeedBoard {
  int32_t position_m = 0;
  std::array<int32_t, 3> s_speeds{};  // km/h
  int16_t s_stripes = 0;
  std::array<int32_t, 3> d_speeds{};  // km/h
  int16_t d_stripes = 0;
};

// Values 1 to 3 hold nearest-even(left speed × 20 + right speed / 5): the left
// speed / 5 in the hundreds and the right one in the last two digits; value 4
// holds left stripes × 10 + right stripes. Writes values 1 to 4 of `cell`, or
// throws InputError, writing nothing, when one does not fit 16 bits.
void pack_speed_board(const SpeedBoard& board, Cell& cell);

struct SpeedSet {
  std::array<int32_t, 3> speeds_kmh{};
  int32_t stripes = 0;

  bool shown() const { return speeds_kmh != std::array<int32_t, 3>{} || stripes != 0; }
};
struct DecodedSpeedBoard {
  SpeedSet left;
  SpeedSet right;
};
DecodedSpeedBoard speed_board_of(const Cell& cell);

// ---- signal ----

// A `segnale` record: a signal with a left-hand (s) and a right-hand (d) set
// of values, combined pairwise into its cell.
struct SignalRecord {
  int32_t position_m = 0;
  int32_t s_type = 0;
  int32_t s1 = 0, s2 = 0, s3 = 0;
  int32_t type_tens = 0;  // tens digit of the combined signal type
  int32_t d_type = 0;
  int32_t d1 = 0, d2 = 0, d3 = 0;
  int32_t time = 0;  // for signals of left-hand type 2; 1 to 100 are raised to 101
};

// The combined type: left type × 3 + right type.
int64_t combined_signal_type(const SignalRecord& signal);
// Values 1 to 3 hold left value × 10 + right value, value 4 the tens digit ×
// 10 + the combined type, each in its low 16 bits; the signal time is kept
// for a left-hand type 2 only. Writes those fields of `cell`.
void pack_signal(const SignalRecord& signal, Cell& cell);

struct SignalCodes {
  int32_t tens = 0;
  int32_t left_type = 0;
  int32_t right_type = 0;
  std::array<int32_t, 3> left_values{};
  std::array<int32_t, 3> right_values{};
  int32_t time = 0;

  int32_t combined_type() const { return left_type * 3 + right_type; }
};
SignalCodes signal_codes_of(const Cell& cell);

// ---- approach codes ----

// Step k (1 to 4) of the approach to a target: a signal's combined type, or 8
// for a station stop. Kept as target × 10 + step in its low 8 bits.
uint8_t approach_code(int64_t target, int step);
inline constexpr int kStationApproachTarget = 8;

struct Approach {
  int target = 0;
  int step = 0;
};
Approach approach_of(uint8_t code);

// ---- station area ----

bool is_terminal_station_kind(uint8_t kind);   // 5, 6: reach back from the position
bool is_symmetric_station_kind(uint8_t kind);  // 7, 8: reach both ways

// The area of a station row read into its record, from its kind, position,
// byte 3 and the length the row gave: terminal kinds from the length before
// the position to 150 m past it, the symmetric kinds the length on both
// sides, the others half the length on each side and 50 m more at the end
// when byte 3 asks for it. Writes start and end, and clears byte 3 where the
// kind does not keep it. Throws InputError when a bound does not fit 32 bits.
void pack_station_extent(TableRecord& station, int32_t length_m);
// The length the row gave, from the area derived from it.
int32_t station_length_m(const TableRecord& station);

// ---- times ----

// Seconds since midnight: nearest-even((hour × 60 + minute) × 60 + second),
// which must fit 32 bits (InputError).
int32_t pack_time_of_day(int32_t hour, int32_t minute, int32_t second);

struct TimeOfDay {
  bool negative = false;
  uint64_t hours = 0;  // not wrapped at 24
  uint64_t minutes = 0;
  uint64_t seconds = 0;
};
TimeOfDay time_of_day(int64_t seconds);

// ---- kilometre references ----

// A falling reference is kept 100 m further on than the line source writes it.
inline constexpr int32_t kFallingReferenceShift = 100;

// One kilometre reference as the line source states it: from a route
// position on, readings grow or fall with the route position.
struct KmReference {
  int record = 0;
  int32_t from_m = 0;
  int32_t value_m = 0;  // as written in the source, without the falling shift
  bool falling = false;

  double reading_at(double position_m) const { return falling ? value_m - position_m : value_m + position_m; }
};
// The references a table holds, in route order.
std::vector<KmReference> km_references(const std::array<TableRecord, kTableRecords>& table);
// The reading at a route position, from the last reference at or before it.
std::optional<double> km_reading_m(std::span<const KmReference> references, double position_m);

}  // namespace scenario
