#pragma once

// The crew sheet: what the crew documents show that the line and train
// sources cannot hold. Read with the sources' field reading: "[generale]"
// opens it, "[fine]" ends it; records of a keyword and values, each on one
// line; the notes under "[note]" are lines taken whole, commas and all.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "documents/document_notice.h"
#include "source/input_error.h"

namespace scenario {

// The train card's track diagram: a track drawn by the crew sheet stands
// within these columns.
inline constexpr int kTrackFirstColumn = 23;
inline constexpr int kTrackLastColumn = 27;

// A value of a timetable row given by hand, as the card shows it.
enum class RowValue : uint8_t {
  name,
  km,
  track,
  max_speed,
  running_speed,
  arrival,
  departure,
  passing,
  margin,
  symbol,
  closing_blank,  // one blank after the row's last rule, as some hand-made cards have
};

struct RowOverride {
  int32_t position_m = 0;  // the row's route position: its station's or line point's
  RowValue value = RowValue::name;
  std::string text;      // UTF-8; a time as the card writes it (" 9.05")
  int track_column = 0;  // for the track: the card column the text begins at
  SourcePlace place;
};

// A timetable row that is no station: a yard, a tunnel, a junction.
struct LinePoint {
  int32_t position_m = 0;
  std::string name;  // UTF-8; may be empty
  SourcePlace place;
};

enum class SlowdownValue : uint8_t { stations, post, speed, length, prescriptions };

struct SlowdownOverride {
  int32_t number = 0;  // 1 for the train source's first slowdown row
  SlowdownValue value = SlowdownValue::stations;
  std::string text;  // UTF-8
  SourcePlace place;
};

struct CrewSheet {
  // The train card's header boxes.
  std::string region;
  std::string validity;
  std::string composition;
  std::string card_end;  // "Termine Scheda": where the card's run ends
  std::string attached_name;
  std::string attached_code;
  std::string classification;
  std::string braked_mass;
  int32_t sheets = 0;  // the card's sheets in all, when the run goes on past what it writes
  std::vector<LinePoint> points;
  std::vector<RowOverride> rows;
  std::vector<SlowdownOverride> slowdowns;
  // The notes document, line by line as written; none for the notes the data gives.
  std::optional<std::vector<std::string>> notes;
};

struct CrewSheetReading {
  CrewSheet sheet;
  DocumentNotices notices;  // in the order of the sheet's lines

  bool has_errors() const;
};

// Reads a crew sheet (Windows-1252 bytes). Every mistake is told with its
// line and column; a value that cannot be read is an error and its record is
// left out, and the reading goes on.
CrewSheetReading read_crew_sheet(std::string_view text);

// The keywords and section headers as a writer spells them, for near misses.
std::span<const std::string_view> crew_sheet_keywords();
std::span<const std::string_view> crew_sheet_headers();

// Widths of the card's and the order's cells that a crew sheet text fills.
inline constexpr size_t kPointNameWidth = 20;    // from column 29
inline constexpr size_t kStationNameWidth = 19;  // from column 30

}  // namespace scenario
