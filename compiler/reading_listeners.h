#pragma once

// What a reader tells as it reads, besides its failures: the fields where a
// keyword belongs, and each record once its values are read and it is placed.
// The author's checks listen (LineChecks, TrainChecks); so may anything else
// that follows a source record by record. Every call does nothing unless
// overridden, so a reading nobody listens to pays nothing for them.
//
// The record in hand is the one whose keyword field was told last; a failure
// is never told here but through ReadingContext::fail.

#include <cstdint>
#include <optional>
#include <string>

#include "compiler/line_placement.h"
#include "compiler/route_model.h"
#include "compiler/train_placement.h"
#include "source/input_error.h"

namespace scenario {

class LineListener {
 public:
  virtual ~LineListener() = default;

  // ---- fields where a keyword belongs ----
  // The fields before the general header, which are not read, then the header.
  virtual void preamble_field(const std::string& /*field*/, SourcePlace) {}
  virtual void general_header(SourcePlace) {}
  virtual void general_field(const std::string& /*field*/, SourcePlace, bool /*selects*/) {}
  // `passed_over`: a record the reader knows but does not read (a curve without the route plan).
  virtual void body_field(const std::string& /*field*/, SourcePlace, bool /*selects*/, bool /*passed_over*/) {}
  virtual void values_read(SourcePlace /*last_value*/) {}  // after each keyword field's values

  // ---- general section ----
  virtual void km_reference(int /*record*/, int32_t /*position_m*/, int32_t /*value_m*/) {}
  virtual void km_references_read() {}  // all of them, before they are put in order

  // ---- body records, once within the cells ----
  virtual void gradient(int32_t /*position_m*/, int32_t /*per_mille*/) {}
  virtual void curve(int32_t /*start_m*/, int32_t /*length_m*/, int32_t /*curve_class*/) {}
  virtual void mountain(const MountainSection&) {}
  virtual void speed_board_placed(const SpeedBoard&) {}
  virtual void sign_board_placed(int32_t /*position_m*/) {}
};

class TrainListener {
 public:
  virtual ~TrainListener() = default;

  // ---- fields where a keyword belongs ----
  virtual void no_general_section() {}  // nothing in the source is read
  // The fields before the general header, which are not read, then the header.
  virtual void preamble_field(const std::string& /*field*/, SourcePlace) {}
  virtual void general_header(SourcePlace) {}
  virtual void keyword_field(const std::string& /*field*/, SourcePlace, bool /*selects*/) {}
  virtual void values_read(SourcePlace /*last_value*/) {}
  virtual void end_of_file() {}  // the reading ran through to the end of the text

  // ---- records, once within the cells ----
  virtual void speed_row(int32_t /*position_m*/, int32_t /*speed_kmh*/) {}
  virtual void adhesion_row(int32_t /*position_m*/, int32_t /*adhesion*/) {}
  virtual void signal_placed(const SignalRecord&) {}
  // Told before an orientation board's failure: the warning, start and end
  // boards stand all the same. `orientation_placed` is false then.
  virtual void slowdown_placed(const SlowdownRecord&, bool /*orientation_placed*/) {}
  virtual void code_point_placed(int32_t /*position_m*/, int32_t /*value*/) {}
  virtual void station_placed(const TableRecord& /*station*/, std::optional<int32_t> /*stop_cell*/) {}
};

}  // namespace scenario
