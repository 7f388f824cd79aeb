#pragma once

// Writing what an import found as a line source and a train source:
// Windows-1252 text, one record a line, CR LF, in the format the compile reads.
// Comments are single fields that begin with "-" and hold no comma, at most
// one before each record, so the reader always passes over them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/curve_fitting.h"
#include "import/gradient_fitting.h"

namespace scenario::import {

struct CommentedCurve {
  std::string comment;  // UTF-8, begins with "- "
  std::vector<CurveRecord> records;
};

struct MountainRecord {
  int32_t start_m = 0;
  int32_t end_m = 0;
  std::string comment;
};

struct SignRecord {
  int32_t position_m = 0;
  std::vector<std::string> lines;  // UTF-8; each line becomes a group in parentheses
};

struct LineRecords {
  int32_t length_m = 0;
  std::optional<int32_t> km_reference_m;  // the kilometre reading at metre 0
  bool km_down = false;
  std::vector<std::string> heading;  // comments in the general section
  std::vector<CommentedCurve> curves;
  std::vector<GradientRecord> gradients;
  std::vector<MountainRecord> mountains;
  std::vector<SignRecord> signs;
};

struct SpeedRow {
  int32_t position_m = 0;
  int speed_kmh = 0;
};

struct StationRecord {
  std::string name;  // UTF-8
  int32_t position_m = 0;
  int kind = 11;
  int32_t length_m = 400;
  bool first = false;
  bool last = false;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

struct TrainRecords {
  std::vector<SpeedRow> speeds;
  std::vector<StationRecord> stations;
};

std::string line_source_text(const LineRecords& records);
std::string train_source_text(const TrainRecords& records);

// A text as a field can hold it: Windows-1252, a character that code page
// lacks as "?", commas and parentheses (which would end or split the field) as blanks.
std::string field_text(const std::string& utf8);

}  // namespace scenario::import
