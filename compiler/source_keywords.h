#pragma once

// The keywords of both sources, one table a source: what the readers select
// records by, and what the checks compare near misses with and name records
// and section headers by. A keyword is written here and nowhere else in the
// compiler, so that one added here is known to the reader and the checks
// alike.
//
// A reader recognises a record by the texts its keyword field *contains*, not
// by equality: a field holding "pendenza" anywhere, in any letter case, is a
// gradient; the general records of the line source are recognised in lower
// case only. One field may select several records: each is then read, in the
// order of its table, with values of its own.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace scenario {

enum class LetterCase : uint8_t { exact, any };

// A field selects a record when it contains every key; an empty key is always contained.
struct KeywordMatch {
  std::array<std::string_view, 2> keys;
  LetterCase letter_case = LetterCase::any;

  // As the reader tests the field.
  bool selects(std::string_view field) const;
  // Letter case aside: the record a field that the reader passes over means to name.
  bool selects_any_case(std::string_view field) const;
};

// ---- section headers of both sources ----

inline constexpr std::string_view kGeneralHeader = "[generale]";  // any letter case; nothing before it is read
inline constexpr std::string_view kEndHeader = "[fine]";          // the last line of a well-made source

// A field holding both brackets reads as a section header.
bool looks_like_section_header(std::string_view field);

// ---- line source ----

// The records of the [generale] section.
enum class LineGeneralRecord : uint8_t {
  route_length,
  km_reference_three,
  km_reference_two,
  km_reference_one,
  background_one,
  background_two,
  background_three,
  signal_repetition,
};
struct LineGeneralKeyword {
  LineGeneralRecord record;
  KeywordMatch match;
};
// In the order the reader reads them from one field.
inline constexpr LineGeneralKeyword kLineGeneralRecords[] = {
    {LineGeneralRecord::route_length, {{"percorso", "lunghezza"}, LetterCase::any}},
    {LineGeneralRecord::km_reference_three, {{"progressiva", "tre"}, LetterCase::exact}},
    {LineGeneralRecord::km_reference_two, {{"progressiva", "due"}, LetterCase::exact}},
    {LineGeneralRecord::km_reference_one, {{"progressiva", "uno"}, LetterCase::exact}},
    {LineGeneralRecord::background_one, {{"sfondo", "uno"}, LetterCase::exact}},
    {LineGeneralRecord::background_two, {{"sfondo", "due"}, LetterCase::exact}},
    {LineGeneralRecord::background_three, {{"sfondo", "tre"}, LetterCase::exact}},
    {LineGeneralRecord::signal_repetition, {{"segnali", "ripetizione"}, LetterCase::exact}},
};

// The code system a signal repetition keyword names: the first of these
// digits that the field contains, in this order (4 wins when it holds both).
struct CodeSystemDigit {
  std::string_view digit;
  int32_t code_system;
};
inline constexpr CodeSystemDigit kCodeSystemDigits[] = {{"4", 4}, {"9", 9}};

// The records after the first section header.
enum class LineBodyRecord : uint8_t { gradient, curve, mountain, speed_board, sign_board };
struct LineBodyKeyword {
  LineBodyRecord record;
  KeywordMatch match;
};
// In the order the reader reads them from one field.
inline constexpr LineBodyKeyword kLineBodyRecords[] = {
    {LineBodyRecord::gradient, {{"pendenza"}}},
    {LineBodyRecord::curve, {{"curva"}}},
    {LineBodyRecord::mountain, {{"montagna"}}},
    {LineBodyRecord::speed_board, {{"indicatori_v"}}},
    {LineBodyRecord::sign_board, {{"cartello", "indicat"}}},
};

// A curve's class is the first of these digits that the field contains, in
// this order rather than the field's: a field holding 5 and 2 is of class 2.
// Class n is at index n - 1.
inline constexpr std::string_view kCurveClassDigits[] = {"1", "2", "3", "4", "5", "6"};
// A curve whose field holds this letter, in either case, turns left.
inline constexpr std::string_view kLeftCurveLetter = "s";

// The keywords as a writer spells them, in the order a near miss is matched
// against them (the first of equally near ones wins).
inline constexpr std::string_view kRouteLengthKeyword = "lunghezza percorso";
inline constexpr std::string_view kFourCodeRepetitionKeyword = "ripetizione segnali 4 codici";
inline constexpr std::string_view kLineGeneralKeywords[] = {
    kRouteLengthKeyword,
    "progressiva chilometrica uno",
    "progressiva chilometrica due",
    "progressiva chilometrica tre",
    "sfondo uno",
    "sfondo due",
    "sfondo tre",
    kFourCodeRepetitionKeyword,
    "ripetizione segnali 9 codici",
};
inline constexpr std::string_view kCurveExample = "curvas5";  // a left curve of class 5
inline constexpr std::string_view kLineBodyKeywords[] = {
    "pendenza", "curvas1", "curvas2", "curvas3", "curvas4", kCurveExample, "curvas6",         "curvad1",
    "curvad2",  "curvad3", "curvad4", "curvad5", "curvad6", "montagna",    "indicatori_vmax", "cartello_indicatore",
};
inline constexpr std::string_view kLineHeaders[] = {kGeneralHeader, "[curve]",       "[pendenze]", "[montagne]",
                                                    "[cartelli]",   "[indicazioni]", kEndHeader};

// ---- train source ----

enum class TrainRecord : uint8_t {
  braked_mass,
  cars,
  speed,
  adhesion,
  clock,
  sand,
  signal,
  slowdown,
  code_point,
  station,
};
struct TrainKeyword {
  TrainRecord record;
  KeywordMatch match;
};
// In the order the reader reads them from one field.
inline constexpr TrainKeyword kTrainRecords[] = {
    {TrainRecord::braked_mass, {{"frenata", "massa"}}},
    {TrainRecord::cars, {{"vetture"}}},
    {TrainRecord::speed, {{"velocit"}}},
    {TrainRecord::adhesion, {{"aderenza"}}},
    {TrainRecord::clock, {{"orologio"}}},
    {TrainRecord::sand, {{"sabbia"}}},
    {TrainRecord::signal, {{"segnale"}}},
    {TrainRecord::slowdown, {{"rallentamento"}}},
    {TrainRecord::code_point, {{"abbattimento"}}},
    {TrainRecord::station, {{"stazione"}}},
};

// The keywords as a writer spells them, in the order a near miss is matched against them.
inline constexpr std::string_view kSpeedRowKeyword = "velocita";
inline constexpr std::string_view kAdhesionRowKeyword = "aderenza";
inline constexpr std::string_view kStationKeyword = "stazione";
inline constexpr std::string_view kTrainKeywords[] = {
    "numero vetture",
    "percentuale massa frenata",
    "sabbia",
    "orologio",
    kAdhesionRowKeyword,
    kSpeedRowKeyword,
    kStationKeyword,
    "rallentamento",
    "segnale",
    "abbattimento",
};
inline constexpr std::string_view kStationsHeader = "[stazioni]";
inline constexpr std::string_view kTrainHeaders[] = {kGeneralHeader,    "[aderenze]", "[vel_limite]", kStationsHeader,
                                                     "[rallentamenti]", "[segnali]",  "[codici]",     kEndHeader};

// ---- what a field means to name, letter case aside ----

// Where a field that the reader passes over belongs instead.
bool names_line_general_record(std::string_view field);
bool names_line_body_record(std::string_view field);
bool names_train_record(std::string_view field);

}  // namespace scenario
