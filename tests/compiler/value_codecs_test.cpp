// Every value a record packs into a cell or a table record reads back as the
// record wrote it, within what the packing keeps.

#include "compiler/value_codecs.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "source/input_error.h"

namespace scenario {
namespace {

// speed_units rounds to the nearest 5 km/h unit. 1277 is 255.4 units and still fits the byte as
// 255, but 1278 is 255.6 units, rounds to 256 and is refused. Only multiples of five up to 1275
// (255 × 5) come back exactly.
TEST(ValueCodecs, SpeedUnitsKeepFiveKilometresAnHourAndRefuseWhatExceedsAByte) {
  Cell cell;
  for (const int32_t speed : {0, 5, 80, 1275}) {
    cell.speed_limit = speed_units(speed);
    EXPECT_EQ(speed_limit_kmh(cell), speed);
  }
  EXPECT_EQ(speed_units(82), 16);  // 16.4 units
  EXPECT_EQ(speed_units(12), 2);   // 2.4
  EXPECT_EQ(speed_units(1277), 255);
  EXPECT_EQ(speed_units(62), 12);  // 12.4
  EXPECT_THROW(speed_units(1278), InputError);
  EXPECT_THROW(speed_units(-3), InputError);
}

// A per-mille value from -100 to 155 becomes 0 to 255 once 100 is added, so every value in that
// range fits the byte and reads back unchanged.
TEST(ValueCodecs, GradientIsKeptPlusOneHundredInAByte) {
  for (const int32_t per_mille : {-100, -12, 0, 35, 155}) {
    EXPECT_EQ(gradient_per_mille(stored_gradient(per_mille)), per_mille);
  }
  // Outside -100 to 155 only the low 8 bits of gradient + 100 stay.
  EXPECT_EQ(gradient_per_mille(stored_gradient(156)), -100);
  // -101 + 100 is -1, whose low 8 bits are 255, and 255 - 100 reads back as 155. 156 wraps the
  // same way: 256 becomes 0 and reads as -100.
  EXPECT_EQ(gradient_per_mille(stored_gradient(-101)), 155);
  // Adhesion keeps the low 8 bits as well: 300 - 256 = 44.
  EXPECT_EQ(stored_adhesion(300), 44);
}

TEST(ValueCodecs, ASpeedBoardReadsBackItsSpeedsAndStripes) {
  const SpeedBoard board{1000, {60, 80, 100}, 2, {30, 0, 45}, 1};
  Cell cell;
  pack_speed_board(board, cell);
  // The raw fields are checked before the round trip, so a change to how the speeds and stripes
  // are laid out in the cell fails here first.
  EXPECT_EQ(cell.value1, 1206);
  EXPECT_EQ(cell.value4, 21);
  const DecodedSpeedBoard decoded = speed_board_of(cell);
  EXPECT_EQ(decoded.left.speeds_kmh, board.s_speeds);
  EXPECT_EQ(decoded.right.speeds_kmh, board.d_speeds);
  EXPECT_EQ(decoded.left.stripes, 2);
  EXPECT_EQ(decoded.right.stripes, 1);
  // A value beyond 16 bits is refused before any is written.
  Cell untouched;
  // The 1700 sits among the left-hand speeds. value1 staying 0 shows that the check runs before
  // anything is written.
  EXPECT_THROW(pack_speed_board({0, {0, 0, 1700}, 0, {}, 0}, untouched), InputError);
  EXPECT_EQ(untouched.value1, 0);
}

TEST(ValueCodecs, ASignalReadsBackItsTypesValuesAndTime) {
  const SignalRecord signal{500, 2, 4, 1, 0, 1, 1, 3, 2, 0, 50};
  Cell cell;
  pack_signal(signal, cell);
  EXPECT_EQ(combined_signal_type(signal), 7);
  const SignalCodes codes = signal_codes_of(cell);
  EXPECT_EQ(codes.tens, 1);
  EXPECT_EQ(codes.left_type, 2);
  EXPECT_EQ(codes.right_type, 1);
  EXPECT_EQ(codes.combined_type(), 7);
  EXPECT_EQ(codes.left_values, (std::array{4, 1, 0}));
  EXPECT_EQ(codes.right_values, (std::array{3, 2, 0}));
  EXPECT_EQ(codes.time, 101);  // raised to the least the simulator keeps
  Cell other_type;
  // This record has a different second field from the first one but the same time of 50, and it
  // stores no signal time at all.
  pack_signal({500, 1, 4, 1, 0, 0, 0, 0, 0, 0, 50}, other_type);
  EXPECT_EQ(other_type.signal_time, 0);
}

TEST(ValueCodecs, ApproachCodesNameTheirTargetAndStep) {
  // The target goes in the tens and the step in the units: 7 and 4 give 74, and the station target
  // with step 1 gives 81.
  EXPECT_EQ(approach_code(kStationApproachTarget, 1), 81);
  EXPECT_EQ(approach_code(7, 4), 74);
  const Approach approach = approach_of(approach_code(3, 2));
  EXPECT_EQ(approach.target, 3);
  EXPECT_EQ(approach.step, 2);
}

TEST(ValueCodecs, AStationAreaGivesBackTheLengthOfItsRow) {
  struct Case {
    uint8_t kind;
    uint8_t byte3;
    int32_t start, end;
    uint8_t byte3_kept;
  };
  // Every row packs a 600 m length around position 4000. Kind 5 puts the 600 m before it (3400)
  // and a fixed 150 m after it. Kind 7 puts 600 m on both sides. Kind 11 puts half, 300 m, on each
  // side.
  const Case cases[] = {
      {5, 1, 3400, 4150, 0},  // terminal: the length before, 150 m after
      {7, 1, 3400, 4600, 0},  // symmetric: the length on both sides
      {11, 0, 3700, 4300, 0},
      {11, 1, 3700, 4350, 1},  // 50 m more at the end for byte 3
  };
  for (const Case& c : cases) {
    TableRecord station;
    station.position = 4000;
    station.kind = c.kind;
    station.byte3 = c.byte3;
    pack_station_extent(station, 600);
    EXPECT_EQ(station.start, c.start) << int{c.kind};
    EXPECT_EQ(station.end, c.end) << int{c.kind};
    // Only kind 11 keeps byte 3, and it lengthens the end by 50 m. Kinds 5 and 7 clear it to 0.
    EXPECT_EQ(station.byte3, c.byte3_kept) << int{c.kind};
    EXPECT_EQ(station_length_m(station), 600) << int{c.kind};
  }
}

TEST(ValueCodecs, TimesOfDayReadBackAsHoursMinutesAndSeconds) {
  // 13 × 3600 + 10 × 60 + 5 = 47405.
  const int32_t seconds = pack_time_of_day(13, 10, 5);
  EXPECT_EQ(seconds, 47405);
  const TimeOfDay time = time_of_day(seconds);
  EXPECT_FALSE(time.negative);
  EXPECT_EQ(time.hours, 13u);
  EXPECT_EQ(time.minutes, 10u);
  EXPECT_EQ(time.seconds, 5u);
  // The sign is kept apart from the parts: -61 reads as 1 minute and 1 second with negative set.
  EXPECT_EQ(time_of_day(-61).minutes, 1u);
  EXPECT_TRUE(time_of_day(-61).negative);
  // The magnitude of the int64 minimum, 2^63 seconds, is read without overflow, and 2^63 mod 60 is
  // 8.
  EXPECT_EQ(time_of_day(std::numeric_limits<int64_t>::min()).seconds, 8u);  // 2^63 s
  // A million hours is 3.6e9 seconds, which is beyond int32_t.
  EXPECT_THROW(pack_time_of_day(1000000, 0, 0), InputError);
}

}  // namespace
}  // namespace scenario
