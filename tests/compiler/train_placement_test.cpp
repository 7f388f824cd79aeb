/*
 * Tests how train records are written into a RouteModel's cell array by place_signal,
 * place_slowdown, place_code_point and place_station. Each test creates the cells, keeps a copy,
 * places one record and compares the two models with changed_cells, so any write outside the
 * expected cells fails. A taken cell is refused with a BuildErrorCode. A cell outside the array,
 * or a value that does not fit 16 bits, throws InputError. The tests pin down which refusals
 * happen before any write.
 */
#include "compiler/train_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "compiler/arithmetic.h"
#include "compiler/cell_access.h"

namespace scenario {
namespace {

// The built-in route: cells 0 to 1000.
RouteModel route(int32_t route_length = 43000) {
  RouteModel model;
  model.create_cells(route_length);
  return model;
}

bool same_cell(const Cell& a, const Cell& b) {
  // Compares field by field; changed_cells only notices writes to the fields listed here.
  return a.marker == b.marker && a.value1 == b.value1 && a.value2 == b.value2 && a.value3 == b.value3 &&
         a.value4 == b.value4 && a.signal_time == b.signal_time && a.approach_code == b.approach_code &&
         a.mountain_type == b.mountain_type && a.speed_limit == b.speed_limit && a.gradient == b.gradient &&
         a.adhesion == b.adhesion;
}

// The cells whose contents differ between two models of one route.
std::vector<int> changed_cells(const RouteModel& before, const RouteModel& after) {
  std::vector<int> changed;
  for (size_t i = 0; i < after.cells.size(); ++i) {
    if (!same_cell(before.cells[i], after.cells[i])) changed.push_back(static_cast<int>(i));
  }
  return changed;
}

// Gives both record types one name, so the case loops call place(model, record) for signals and
// slowdowns alike.
BuildErrorCode place(RouteModel& model, const SignalRecord& r) { return place_signal(model, r); }

TEST(PlaceSignal, BuiltInSignals) {
  struct Case {
    SignalRecord record;
    int cell;
    std::array<int16_t, 4> values;  // value 1 to value 4
    uint8_t signal_time;
    std::array<uint8_t, 4> approach_codes;  // in cells cell-2, cell-4, cell-6, cell-8
  };
  // A signal stands in the cell after its position's: 950 / 50 = 19 gives cell 20, 32300 gives 647
  // and 40950 gives 820. The approach codes go in every second cell back from cell-2 and are value
  // 4 times ten plus 1 to 4, so value 4 = 3 gives 31 to 34.
  const Case cases[] = {
      {{950, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0}, 20, {40, 10, 0, 3}, 0, {31, 32, 33, 34}},
      {{32300, 2, 4, 1, 0, 0, 0, 0, 0, 0, 115}, 647, {40, 10, 0, 6}, 115, {61, 62, 63, 64}},
      {{40950, 2, 2, 3, 0, 0, 2, 2, 1, 0, 0}, 820, {22, 31, 0, 8}, 0, {81, 82, 83, 84}},
  };
  for (const Case& c : cases) {
    RouteModel model = route();
    const RouteModel before = model;
    SCOPED_TRACE(c.record.position_m);
    EXPECT_EQ(place(model, c.record), BuildErrorCode::none);
    const Cell& signal = model.cells[static_cast<size_t>(c.cell)];
    EXPECT_EQ(signal.marker, kSignal);
    EXPECT_EQ((std::array<int16_t, 4>{signal.value1, signal.value2, signal.value3, signal.value4}), c.values);
    EXPECT_EQ(signal.signal_time, c.signal_time);
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(model.cells[static_cast<size_t>(c.cell) - 2 * (k + 1)].approach_code, c.approach_codes[k]);
    }
    // Exactly the signal cell and its four approach cells change.
    EXPECT_EQ(changed_cells(before, model), (std::vector<int>{c.cell - 8, c.cell - 6, c.cell - 4, c.cell - 2, c.cell}));
  }
}

TEST(PlaceSignal, SignalTimeOnlyForTypeTwoAndRaisedBelow101) {
  struct Case {
    int32_t sx;
    int32_t tempo;
    uint8_t signal_time;
  };
  // Type 2 raises a time of 1 to 100 to 101 and keeps 0. Other times keep their low 8 bits, so 300
  // gives 44 and -5 gives 251. Type 1 leaves 0 for both times tried.
  const Case cases[] = {
      {2, 50, 101},  {2, 1, 101},  {2, 100, 101}, {2, 101, 101}, {2, 0, 0},
      {2, 255, 255}, {2, 300, 44}, {2, -5, 251},  {1, 50, 0},    {1, 115, 0},
  };
  for (const Case& c : cases) {
    RouteModel model = route();
    // 5000 / 50 = 100, so the signal goes in cell 101.
    place_signal(model, {5000, c.sx, 0, 0, 0, 0, 0, 0, 0, 0, c.tempo});
    EXPECT_EQ(model.cells[101].signal_time, c.signal_time) << "sx " << c.sx << " tempo " << c.tempo;
  }
}

TEST(PlaceSignal, CombinedValuesKeepTheirLowBits) {
  RouteModel model = route();
  // 3277 * 10 = 32770 and 7000 * 10 + 5 = 70005 overflow 16 bits; 9 * 3 = 27 gives codes 271 to 274.
  place_signal(model, {5000, 9, 7000, -3300, 0, 3277, 0, 5, -1, 0, 0});
  const Cell& signal = model.cells[101];
  EXPECT_EQ(signal.value4, static_cast<int16_t>(32770 + 27 - 65536));
  EXPECT_EQ(signal.value1, 70005 - 65536);
  // -3300 × 10 - 1 = -33001 is below the int16 range and wraps up by 65536.
  EXPECT_EQ(signal.value2, -33001 + 65536);
  // Codes 271 and 274 keep their low 8 bits: 15 in cell 99, the nearest, and 18 in cell 93, the
  // farthest.
  EXPECT_EQ(model.cells[99].approach_code, 271 - 256);
  EXPECT_EQ(model.cells[93].approach_code, 274 - 256);
}

TEST(PlaceSignal, TakesOnlyAFreeCellButWritesApproachCodesOverAnything) {
  RouteModel model = route();
  // A mountain marker does not make the cell taken: the signal marker replaces it and
  // mountain_type 12 stays.
  model.cells[20] = Cell{kMountainMarker, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0};
  model.cells[16].marker = kSlowdownStart;
  EXPECT_EQ(place_signal(model, {950, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0}), BuildErrorCode::none);
  EXPECT_EQ(model.cells[20].marker, kSignal);
  EXPECT_EQ(model.cells[20].mountain_type, 12);
  // Approach cells are written whatever they hold, so cell 16 keeps its marker and still gets code
  // 32.
  EXPECT_EQ(model.cells[16].marker, kSlowdownStart);
  EXPECT_EQ(model.cells[16].approach_code, 32);

  // Any of these markers in cell 20 refuses the signal and leaves the whole array unchanged,
  // approach cells included. So the taken check comes before any write.
  for (Marker taken : {kSignal, kSlowdownEnd, kStopPoint, kCodePoint, kSignBoard}) {
    RouteModel occupied = route();
    occupied.cells[20].marker = taken;
    const RouteModel before = occupied;
    EXPECT_EQ(place_signal(occupied, {950, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0}), BuildErrorCode::signal_cell_taken)
        << int{taken};
    EXPECT_TRUE(changed_cells(before, occupied).empty()) << int{taken};
  }
}

TEST(PlaceSignal, NearTheRouteStartOnlyTheApproachCodesInsideTheRouteAreWritten) {
  struct Case {
    int32_t position_m;
    int cell;
    std::vector<int> approach_cells;
  };
  const Case cases[] = {
      {0, 1, {}}, {50, 2, {0}}, {200, 5, {3, 1}}, {300, 7, {5, 3, 1}}, {350, 8, {6, 4, 2, 0}},
  };
  for (const Case& c : cases) {
    RouteModel model = route();
    const RouteModel before = model;
    place_signal(model, {c.position_m, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0});
    SCOPED_TRACE(c.position_m);
    EXPECT_EQ(model.cells[static_cast<size_t>(c.cell)].marker, kSignal);
    std::vector<int> expected = c.approach_cells;
    expected.push_back(c.cell);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(changed_cells(before, model), expected);
    for (size_t k = 0; k < c.approach_cells.size(); ++k) {
      EXPECT_EQ(model.cells[static_cast<size_t>(c.approach_cells[k])].approach_code, static_cast<uint8_t>(31 + k));
    }
  }
}

TEST(PlaceSignal, ASignalCellOutsideTheArrayIsRefused) {
  // 50000 and 60000 give cells past 1000, and -100 gives cell -1. Each throws with nothing
  // written.
  for (int32_t position_m : {50000, 60000, -100}) {
    RouteModel model = route();
    const RouteModel before = model;
    EXPECT_THROW(place_signal(model, {position_m, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0}), InputError) << position_m;
    EXPECT_TRUE(changed_cells(before, model).empty());
  }
  RouteModel model = route();
  place_signal(model, {49950, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0});  // cell 1000, the last
  EXPECT_EQ(model.cells[1000].marker, kSignal);
}

BuildErrorCode place(RouteModel& model, const SlowdownRecord& r) { return place_slowdown(model, r); }

// One expected board: its cell, its marker and its first three values. Other fields are covered
// only by changed_cells.
struct PlacedBoard {
  int cell;
  uint8_t marker;
  int16_t value1, value2, value3;
};

// Besides checking each listed board, this requires the changed cells to be exactly the listed
// ones, so an empty list requires an untouched array.
void expect_boards(const RouteModel& before, const RouteModel& after, const std::vector<PlacedBoard>& boards) {
  std::vector<int> cells;
  for (const PlacedBoard& b : boards) {
    const Cell& cell = after.cells[static_cast<size_t>(b.cell)];
    EXPECT_EQ(cell.marker, b.marker) << "cell " << b.cell;
    EXPECT_EQ(cell.value1, b.value1) << "cell " << b.cell;
    EXPECT_EQ(cell.value2, b.value2) << "cell " << b.cell;
    EXPECT_EQ(cell.value3, b.value3) << "cell " << b.cell;
    cells.push_back(b.cell);
  }
  std::sort(cells.begin(), cells.end());
  EXPECT_EQ(changed_cells(before, after), cells);
}

TEST(PlaceSlowdown, Boards) {
  struct Case {
    const char* what;
    SlowdownRecord record;
    std::vector<PlacedBoard> boards;
  };
  // Record fields are start, speed, length, a flag, orientation boards wanted, and a second value.
  // 22050 gives start cell 442 and 22050 + 150 gives end cell 445. The warning stands 24 cells
  // before the start, and orientation boards fill the four cells before it, numbered 4 down to 1.
  // The flag goes to value 3 of the start and end boards only. A nonzero second value goes to
  // value 2 of every board, and orientation boards then carry their own number there.
  const Case cases[] = {
      {"built-in slowdown",
       {22050, 30, 150, 1, 0, 0},
       {{418, kSlowdownWarning, 30, 0, 0}, {442, kSlowdownStart, 30, 0, 1}, {445, kSlowdownEnd, 30, 0, 1}}},
      {"orientation boards",
       {22050, 30, 150, 1, 1, 0},
       {{414, kOrientationBoard, 4, 0, 0},
        {415, kOrientationBoard, 3, 0, 0},
        {416, kOrientationBoard, 2, 0, 0},
        {417, kOrientationBoard, 1, 0, 0},
        {418, kSlowdownWarning, 30, 0, 0},
        {442, kSlowdownStart, 30, 0, 1},
        {445, kSlowdownEnd, 30, 0, 1}}},
      {"second value",
       {22050, 30, 150, 0, 1, 7},
       {{414, kOrientationBoard, 4, 4, 0},
        {415, kOrientationBoard, 3, 3, 0},
        {416, kOrientationBoard, 2, 2, 0},
        {417, kOrientationBoard, 1, 1, 0},
        {418, kSlowdownWarning, 30, 7, 0},
        {442, kSlowdownStart, 30, 7, 0},
        {445, kSlowdownEnd, 30, 7, 0}}},
      {"start at 1500: no warning, no orientation boards",
       {1500, 60, 500, 2, 1, 0},
       {{31, kSlowdownStart, 60, 0, 2}, {41, kSlowdownEnd, 60, 0, 2}}},
      {"start at 1550: warning and orientation boards",
       {1550, 60, 500, 2, 1, 0},
       {{4, kOrientationBoard, 4, 0, 0},
        {5, kOrientationBoard, 3, 0, 0},
        {6, kOrientationBoard, 2, 0, 0},
        {7, kOrientationBoard, 1, 0, 0},
        {8, kSlowdownWarning, 60, 0, 0},
        {32, kSlowdownStart, 60, 0, 2},
        {42, kSlowdownEnd, 60, 0, 2}}},
      {"shorter than half a cell: the start board wins",
       {22050, 30, 20, 1, 0, 0},
       {{418, kSlowdownWarning, 30, 0, 0}, {442, kSlowdownStart, 30, 0, 1}}},
      {"end board in the last cell",
       {49850, 30, 100, 0, 0, 0},
       {{974, kSlowdownWarning, 30, 0, 0}, {998, kSlowdownStart, 30, 0, 0}, {1000, kSlowdownEnd, 30, 0, 0}}},
  };
  // At 1500 m the start is cell 31 and a warning would go in cell 7: neither warning nor
  // orientation boards are written. At 1550 m the start is 32 and the warning 8, and both are
  // written. A 20 m slowdown ends in its own start cell, which keeps the start board.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RouteModel model = route();
    const RouteModel before = model;
    EXPECT_EQ(place(model, c.record), BuildErrorCode::none);
    expect_boards(before, model, c.boards);
  }
}

TEST(PlaceSlowdown, MountainMarkersGiveWay) {
  RouteModel model = route();
  // A mountain marker in any board cell is overwritten rather than refusing the record.
  for (int cell : {414, 418, 442, 445}) model.cells[static_cast<size_t>(cell)].marker = kMountainMarker;
  EXPECT_EQ(place(model, SlowdownRecord{22050, 30, 150, 1, 1, 0}), BuildErrorCode::none);
  EXPECT_EQ(model.cells[414].marker, kOrientationBoard);
  EXPECT_EQ(model.cells[418].marker, kSlowdownWarning);
  EXPECT_EQ(model.cells[442].marker, kSlowdownStart);
  EXPECT_EQ(model.cells[445].marker, kSlowdownEnd);
}

TEST(PlaceSlowdown, RefusesTakenCells) {
  struct Case {
    int taken_cell;
    BuildErrorCode error;
    std::vector<PlacedBoard> boards;  // what stays written
  };
  const std::vector<PlacedBoard> main_boards = {
      {418, kSlowdownWarning, 30, 0, 0}, {442, kSlowdownStart, 30, 0, 1}, {445, kSlowdownEnd, 30, 0, 1}};
  // A taken warning, start or end cell leaves nothing written, so those three are checked before
  // writing. A taken orientation cell, the first or last of 414 to 417, is refused only after the
  // warning, start and end boards are in place.
  const Case cases[] = {
      {418, BuildErrorCode::warning_board_cell_taken, {}},
      {442, BuildErrorCode::start_board_cell_taken, {}},
      {445, BuildErrorCode::end_board_cell_taken, {}},
      {417, BuildErrorCode::orientation_board_cell_taken, main_boards},
      {414, BuildErrorCode::orientation_board_cell_taken, main_boards},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taken_cell);
    RouteModel model = route();
    model.cells[static_cast<size_t>(c.taken_cell)] = Cell{kSignal, 40, 10, 0, 3, 0, 0, 0, 0, 0, 0};
    const RouteModel before = model;
    EXPECT_EQ(place(model, SlowdownRecord{22050, 30, 150, 1, 1, 0}), c.error);
    expect_boards(before, model, c.boards);
  }
}

TEST(PlaceSlowdown, CellsOutsideTheArrayRefuseTheRecordBeforeAnyWrite) {
  // 49850 + 150 = 50000 puts the end board in cell 1001, and a start at -100 gives cell -1.
  const SlowdownRecord refused[] = {
      {49850, 30, 150, 0, 1, 0},  // end board in cell 1001
      {49800, 30, 100000, 0, 0, 0},
      {22050, 30, -23000, 0, 0, 0},  // end board before cell 0
      {-100, 30, 150, 0, 0, 0},      // start board before cell 0
  };
  for (const SlowdownRecord& r : refused) {
    RouteModel model = route();
    const RouteModel before = model;
    EXPECT_THROW(place(model, r), InputError) << r.start_m << " + " << r.length_m;
    EXPECT_TRUE(changed_cells(before, model).empty());
  }

  // A record refused for a taken cell before it reaches the end board is
  // processed as written.
  RouteModel model = route();
  // Cell 974 is this record's warning cell. Its taken refusal comes before the end board's cell
  // 1001 is ever checked.
  model.cells[974].marker = kSignal;
  EXPECT_EQ(place(model, SlowdownRecord{49850, 30, 150, 0, 0, 0}), BuildErrorCode::warning_board_cell_taken);
}

}  // namespace
}  // namespace scenario

namespace scenario {
namespace {

TEST(SlowdownPlacement, CopiedValuesThatDoNotFitSixteenBitsAreRefusedBeforeAnyWrite) {
  struct Case {
    int32_t speed, flag, second_value;
  };
  // 65566 and 70000 exceed int16, and -32769 is below it.
  for (const Case& c : {Case{65566, 1, 0}, Case{30, 70000, 0}, Case{30, 1, -32769}}) {
    RouteModel model;
    model.create_cells(43000);
    EXPECT_THROW(place_slowdown(model, {22050, c.speed, 150, c.flag, 0, c.second_value}), InputError);
    for (int cell : {418, 442, 445}) EXPECT_EQ(model.cells[static_cast<size_t>(cell)].marker, kNothing);
  }
  RouteModel model;
  model.create_cells(43000);
  // The int16 limits are accepted and copied as they are: the speed to value 1 and the flag to
  // value 3 of the start board.
  place_slowdown(model, {22050, 32767, 150, -32768, 0, 0});
  EXPECT_EQ(model.cells[442].value1, 32767);
  EXPECT_EQ(model.cells[442].value3, -32768);
}

TEST(PlaceCodePoint, APositiveValueMakesACodePointAnyOtherACodeOffPoint) {
  RouteModel model = route();
  // A code point stands in the cell of its position: 1025 m is 20.5 cells, rounded to the even 20.
  EXPECT_EQ(code_point_cell(1025), 20);
  EXPECT_EQ(place_code_point(model, 1025, 70000), BuildErrorCode::none);
  EXPECT_EQ(model.cells[20].marker, kCodePoint);
  EXPECT_EQ(model.cells[20].value1, low_16_bits(70000));
  // Zero is not positive, so cell 40 gets a code off point with value 0.
  EXPECT_EQ(place_code_point(model, 2000, 0), BuildErrorCode::none);
  EXPECT_EQ(model.cells[40].marker, kCodeOffPoint);
  EXPECT_EQ(model.cells[40].value1, 0);
  // 1000 m is cell 20 too, which now holds a code point, so this is refused and the first value
  // stays.
  EXPECT_EQ(place_code_point(model, 1000, 5), BuildErrorCode::code_point_cell_taken);
  EXPECT_EQ(model.cells[20].value1, low_16_bits(70000));
  EXPECT_THROW(place_code_point(model, -100, 5), InputError);
}

// A station row as the reader leaves it in its table record.
void write_station(RouteModel& model, int32_t number, int32_t position, uint8_t kind, uint8_t byte3 = 0,
                   uint8_t byte4 = 0) {
  TableRecord& station = model.table.at(static_cast<size_t>(number));
  station.position = position;
  station.kind = kind;
  station.byte3 = byte3;
  station.byte4 = byte4;
}

TEST(PlaceStation, TheAreaFollowsTheKindAndTheStopPointItsEnd) {
  RouteModel model = route();
  write_station(model, 1, 4000, 11, 1, 1);
  StationOutcome placed = place_station(model, 1, 600);
  EXPECT_EQ(placed.failure, BuildErrorCode::none);
  // Half the length on each side, 50 m more at the end for byte 3, which the
  // first station then does not keep, nor byte 4.
  EXPECT_EQ(model.table[1].start, 3700);
  EXPECT_EQ(model.table[1].end, 4350);
  EXPECT_EQ(model.table[1].byte3, 0);
  EXPECT_EQ(model.table[1].byte4, 0);
  // The stop point in the cell before the one of the end, the approach codes before it.
  EXPECT_EQ(placed.stop_cell, 86);
  EXPECT_EQ(model.cells[86].marker, kStopPoint);
  EXPECT_EQ(model.cells[86].value1, 1);
  EXPECT_EQ((std::array{model.cells[82].approach_code, model.cells[83].approach_code, model.cells[84].approach_code,
                        model.cells[85].approach_code}),
            (std::array<uint8_t, 4>{84, 83, 82, 81}));

  // A terminal station reaches back its length and 150 m on, with no approach codes.
  write_station(model, 2, 10000, 5, 1, 1);
  placed = place_station(model, 2, 800);
  EXPECT_EQ(placed.failure, BuildErrorCode::none);
  // 10000 - 800 = 9200 and 10000 + 150 = 10150. The stop point is cell 203 - 1 = 202. As the
  // second station it keeps byte 4, while byte 3 is cleared.
  EXPECT_EQ(model.table[2].start, 9200);
  EXPECT_EQ(model.table[2].end, 10150);
  EXPECT_EQ(model.table[2].byte3, 0);
  EXPECT_EQ(model.table[2].byte4, 1);
  EXPECT_EQ(model.cells[202].marker, kStopPoint);
  EXPECT_EQ(model.cells[201].approach_code, 0);

  // A station of kind 25 or above has no stop point.
  write_station(model, 3, 20000, 25);
  placed = place_station(model, 3, 400);
  EXPECT_EQ(placed.failure, BuildErrorCode::none);
  EXPECT_EQ(placed.stop_cell, std::nullopt);
}

TEST(PlaceStation, RefusesAStopPointTooEarlyAndAStationTooClose) {
  RouteModel model = route();
  write_station(model, 1, 0, 11);
  // The end, 50 m, is in cell 1, so the stop point would be cell 0. It is refused and cell 0 is
  // left empty.
  EXPECT_EQ(place_station(model, 1, 100).failure, BuildErrorCode::stop_point_too_early);
  EXPECT_EQ(model.cells[0].marker, kNothing);

  model = route();
  write_station(model, 1, 4000, 11);
  EXPECT_EQ(place_station(model, 1, 600).failure, BuildErrorCode::none);
  // 4300 m + 350 m of clear track: a station starting at 4600 m is too close.
  write_station(model, 2, 4900, 11);
  const StationOutcome close = place_station(model, 2, 600);
  EXPECT_EQ(close.failure, BuildErrorCode::station_too_close);
  EXPECT_EQ(close.stop_cell, 103);  // written whole all the same
  EXPECT_EQ(model.cells[103].marker, kStopPoint);
}

TEST(PlaceStation, AStopPointPastTheLastCellIsMalformedInput) {
  RouteModel model = route(1000);
  write_station(model, 1, 8000, 11);
  // A stop point past the last cell of this shorter array throws rather than returning a code.
  EXPECT_THROW(place_station(model, 1, 600), InputError);
}

}  // namespace
}  // namespace scenario
