/*
 * Holds the fixed descriptions of every record of both sources: for each field, its name, unit,
 * allowed values and where it lands on the route, with a sentence for the whole record. The tables
 * are constexpr arrays, and the description_of overloads map a record kind to its entry. The error
 * numbers in the texts are only words told to the author; nothing here checks them.
 */
#include "compiler/record_fields.h"

namespace scenario {
namespace {

// Each field gives its name, unit (empty when none), the rule on its values, where its position
// lands, and a closing flag.
constexpr FieldDescription kRouteLengthFields[] = {
    {"route length", "m", "0 to 1000000 (above: error 1)", Lands::nowhere, false}};
constexpr FieldDescription kKmReferenceFields[] = {
    {"route position", "m", "a multiple of 50 (error 2)", Lands::on_route, false},
    {"kilometre value", "m", "a multiple of 50 (error 2); 137350 stands for km 137+350", Lands::nowhere, false},
    {"direction", "", "0: the reading grows with the route position; 1: it falls", Lands::nowhere, false}};
constexpr FieldDescription kBackgroundFields[] = {
    {"background value", "", "a whole number, stored unchanged", Lands::nowhere, false}};
constexpr FieldDescription kSignalRepetitionFields[] = {
    {"first position", "m", "a multiple of 50 (error 3)", Lands::on_route, false},
    {"second position", "m", "a multiple of 50 (error 4); 0: no signal repetition", Lands::on_route, false}};

// Fields are listed in the order they stand in the record.
constexpr FieldDescription kGradientFields[] = {
    {"position", "m", "within the cells (error 15); a multiple of 50, in ascending order", Lands::in_own_cell, false},
    {"gradient", "‰", "-100 to 155, rising positive", Lands::nowhere, false}};
// A curve's start is placed on the route, not in a cell of its own, unlike a gradient.
constexpr FieldDescription kCurveFields[] = {
    {"start", "m", "within the cells (error 15); in ascending order, not overlapping", Lands::on_route, false},
    {"length", "m", "the curve ends within the line plan, route length + 7000 m", Lands::nowhere, false}};
constexpr FieldDescription kMountainFields[] = {
    {"start", "m", "within the cells (error 15); a multiple of 50", Lands::in_own_cell, false},
    {"end", "m", "a multiple of 50; the cells up to the one before it", Lands::in_own_cell, false},
    {"type", "", "scenery type; above 10: type - 10 with markers every 200 m", Lands::nowhere, false}};
// Nine fields: the position, then two sets of three speeds and a stripe count, the s set before
// the d set.
constexpr FieldDescription kSpeedBoardFields[] = {
    {"position", "m", "within the cells (error 15); its cell free (error 21)", Lands::in_next_cell, false},
    {"vas", "km/h", "the s set's first speed: a multiple of 5, 0 or empty for none", Lands::nowhere, false},
    {"vbs", "km/h", "the s set's second speed: a multiple of 5, 0 or empty for none", Lands::nowhere, false},
    {"vcs", "km/h", "the s set's third speed: a multiple of 5, 0 or empty for none", Lands::nowhere, false},
    {"strisces", "", "the s set's stripes, 0 to 9", Lands::nowhere, false},
    {"vad", "km/h", "the d set's first speed: a multiple of 5, 0 or empty for none", Lands::nowhere, false},
    {"vbd", "km/h", "the d set's second speed: a multiple of 5, 0 or empty for none", Lands::nowhere, false},
    {"vcd", "km/h", "the d set's third speed: a multiple of 5, 0 or empty for none", Lands::nowhere, false},
    {"strisced", "", "the d set's stripes, 0 to 9", Lands::nowhere, false}};
// The closing flag is set only on this text field and on the station's name field.
constexpr FieldDescription kSignBoardFields[] = {
    {"position", "m", "within the cells (error 15); its cell free (error 6)", Lands::in_next_cell, false},
    {"text", "", "one group in parentheses per line of the board; no comma", Lands::nowhere, true}};

constexpr FieldDescription kBrakedMassFields[] = {
    {"braked mass", "%", "the train's braked-mass percentage", Lands::nowhere, false}};
constexpr FieldDescription kCarsFields[] = {
    {"vehicles", "", "the number of vehicles in the train", Lands::nowhere, false}};
constexpr FieldDescription kSpeedRowFields[] = {
    {"position", "m", "the first at 0, then strictly ascending; a multiple of 50", Lands::in_own_cell, false},
    {"speed", "km/h", "a multiple of 5, 0 to 1277 (beyond: error 25)", Lands::nowhere, false}};
constexpr FieldDescription kAdhesionRowFields[] = {
    {"position", "m", "the first at 0, then strictly ascending; a multiple of 50", Lands::in_own_cell, false},
    {"adhesion", "%", "0 to 255", Lands::nowhere, false}};
constexpr FieldDescription kClockFields[] = {{"hour", "", "16-bit", Lands::nowhere, false},
                                             {"minute", "", "16-bit", Lands::nowhere, false},
                                             {"second", "", "16-bit", Lands::nowhere, false}};
constexpr FieldDescription kSandFields[] = {{"sand", "", "the train's sand supply, 16-bit", Lands::nowhere, false}};
// Eleven fields. Only the position lands on the route; the rest are values of the signal.
constexpr FieldDescription kSignalFields[] = {
    {"posizione", "m", "within the cells (error 15); its cell free (error 16)", Lands::in_next_cell, false},
    {"sx", "", "the left-hand signal type (the builder's signals use 1 and 2)", Lands::nowhere, false},
    {"s1", "", "the first left-hand value, a single digit", Lands::nowhere, false},
    {"s2", "", "the second left-hand value, a single digit", Lands::nowhere, false},
    {"s3", "", "the third left-hand value, a single digit", Lands::nowhere, false},
    {"rapp", "", "the tens digit of the combined signal type", Lands::nowhere, false},
    {"dx", "", "the right-hand signal type, 0, 1 or 2", Lands::nowhere, false},
    {"d1", "", "the first right-hand value, a single digit", Lands::nowhere, false},
    {"d2", "", "the second right-hand value, a single digit", Lands::nowhere, false},
    {"d3", "", "the third right-hand value, a single digit", Lands::nowhere, false},
    {"tempo", "", "a time for signals with sx 2: 1 to 100 count as 101, 0 means none", Lands::nowhere, false}};
constexpr FieldDescription kSlowdownFields[] = {
    {"start", "m", "within the cells (error 15); the start board's cell free (error 18)", Lands::in_next_cell, false},
    {"speed", "km/h", "through the slowdown, 16-bit", Lands::nowhere, false},
    {"length", "m", "the end board stands in the cell after start + length (error 19)", Lands::nowhere, false},
    {"flag", "", "copied to the start and end boards, 16-bit", Lands::nowhere, false},
    {"orientation boards", "", "not 0: four orientation boards before the warning board", Lands::nowhere, false},
    {"second value", "", "not 0: copied to the boards and numbering the orientation boards, 16-bit", Lands::nowhere,
     false}};
constexpr FieldDescription kCodePointFields[] = {
    {"position", "m", "within the cells (error 15); its cell free (error 7)", Lands::in_own_cell, false},
    {"value", "", "above 0: a code point with this value; 0 or less: a code-off point", Lands::nowhere, false}};
// Seventeen fields, in record order; only the position lands, in its own cell.
constexpr FieldDescription kStationFields[] = {
    {"position", "m", "a multiple of 50 (error 8); in route order, 350 m apart (error 22)", Lands::in_own_cell, false},
    {"kind", "", "the type code, 8-bit: 5 to 8 and below 25 with a stop point, 25 and above without", Lands::nowhere,
     false},
    {"length", "m", "a multiple of 100 (error 9)", Lands::nowhere, false},
    {"attribute (flag)", "", "8-bit", Lands::nowhere, false},
    {"attribute (byte 4)", "", "8-bit; 0 below 600 m and at the first station", Lands::nowhere, false},
    {"extension", "", "8-bit; not 0: the station reaches 50 m further at its end", Lands::nowhere, false},
    {"attribute (word 1)", "", "16-bit", Lands::nowhere, false},
    {"attribute (word 2)", "", "16-bit", Lands::nowhere, false},
    {"attribute (byte 1)", "", "8-bit", Lands::nowhere, false},
    {"attribute (word 3)", "", "16-bit", Lands::nowhere, false},
    {"attribute (word 4)", "", "16-bit", Lands::nowhere, false},
    {"attribute (word 5)", "", "16-bit", Lands::nowhere, false},
    {"stop time", "s", "8-bit: 60 at an intermediate stop, 0 where the train passes or ends", Lands::nowhere, false},
    {"hour", "", "of departure (arrival at the last station); 0, 0, 0 where it does not stop", Lands::nowhere, false},
    {"minute", "", "of departure", Lands::nowhere, false},
    {"second", "", "of departure", Lands::nowhere, false},
    {"name", "", "to the end of the line; no comma", Lands::nowhere, true}};

// Each record description pairs a one-line summary with its field table.
constexpr RecordDescription kRouteLengthRecord{
    "the route length: it makes the cells and the line plan; required before the first body record",
    kRouteLengthFields};
constexpr RecordDescription kKmReferenceRecord{
    "a kilometre reference: from its route position on, the kilometre reading grows or falls with the route "
    "position; up to three, with distinct route positions",
    kKmReferenceFields};
constexpr RecordDescription kBackgroundRecord{"a scenery background value, stored unchanged in table record 85",
                                              kBackgroundFields};
constexpr RecordDescription kSignalRepetitionRecord{
    "signal repetition; the keyword's 4 or 9 names the code system (error 5 without either)", kSignalRepetitionFields};

constexpr RecordDescription kGradientRecord{"a gradient, in force from its position up to the next gradient record",
                                            kGradientFields};
constexpr RecordDescription kCurveRecord{
    "a curve of the line plan: s turns left, d right; class 1 (radius 10000 m) to 6 (radius 333 m)", kCurveFields};
constexpr RecordDescription kMountainRecord{"a mountain section: the scenery type of the cells from start to end",
                                            kMountainFields};
constexpr RecordDescription kSpeedBoardRecord{
    "a speed-limit indicator board, in the cell after its position: two sets of three speeds and their stripes",
    kSpeedBoardFields};
constexpr RecordDescription kSignBoardRecord{
    "a sign board, in the cell after its position; its text goes to the table records from 80 down", kSignBoardFields};

// Indexed by TrainRecord's underlying value, so the ten entries must stay in the order of its
// enumerators.
constexpr RecordDescription kTrainRecordDescriptions[] = {
    {"the train's braked-mass percentage", kBrakedMassFields},
    {"the number of vehicles in the train", kCarsFields},
    {"a line speed row: the speed limit from its position up to the next row", kSpeedRowFields},
    {"an adhesion row: the adhesion from its position up to the next row", kAdhesionRowFields},
    {"the time of day at which the simulation starts", kClockFields},
    {"the train's sand supply", kSandFields},
    {"a signal, in the cell after its position, with approach codes in the four cells 100 to 400 m before it",
     kSignalFields},
    {"a slowdown: start, end and (from 1500 m) warning boards, and code points the compile adds around it",
     kSlowdownFields},
    {"a code point, in the cell of its own position", kCodePointFields},
    {"a station of the timetable: table records from 1 up, in route order", kStationFields},
};

}  // namespace

// The three km reference kinds share one description, as do the three background kinds. Signal
// repetition leaves the switch by break and gets its description from the return after it.
const RecordDescription& description_of(LineGeneralRecord record) {
  switch (record) {
    case LineGeneralRecord::route_length:
      return kRouteLengthRecord;
    case LineGeneralRecord::km_reference_three:
    case LineGeneralRecord::km_reference_two:
    case LineGeneralRecord::km_reference_one:
      return kKmReferenceRecord;
    case LineGeneralRecord::background_one:
    case LineGeneralRecord::background_two:
    case LineGeneralRecord::background_three:
      return kBackgroundRecord;
    case LineGeneralRecord::signal_repetition:
      break;
  }
  return kSignalRepetitionRecord;
}

// Sign boards break out of the switch to the closing return, like signal repetition above.
const RecordDescription& description_of(LineBodyRecord record) {
  switch (record) {
    case LineBodyRecord::gradient:
      return kGradientRecord;
    case LineBodyRecord::curve:
      return kCurveRecord;
    case LineBodyRecord::mountain:
      return kMountainRecord;
    case LineBodyRecord::speed_board:
      return kSpeedBoardRecord;
    case LineBodyRecord::sign_board:
      break;
  }
  return kSignBoardRecord;
}

// The record must be one of the ten train kinds, since it indexes the array directly.
const RecordDescription& description_of(TrainRecord record) {
  return kTrainRecordDescriptions[static_cast<size_t>(record)];
}

}  // namespace scenario
