#pragma once

// What the author is told about the train source besides its failures:
// warnings for what the format asks but the reading does not check (keywords
// nobody knows, speed and adhesion rows out of order, positions off the 50 m
// cells, records past the end of the line, lists left empty). The checks
// listen to the reader; the record in hand is the one whose keyword field it
// told last.

#include <cstdint>
#include <optional>
#include <string>

#include "compiler/reading_listeners.h"
#include "compiler/route_model.h"
#include "compiler/source_checks.h"
#include "compiler/train_placement.h"

namespace scenario {

class TrainChecks final : public RecordChecks, public TrainListener {
 public:
  TrainChecks(SourceChecks& shared, const RouteModel& model);

  // ---- fields where a keyword belongs ----
  void no_general_section() override;
  void preamble_field(const std::string& field, SourcePlace place) override { RecordChecks::preamble_field(field, place); }
  void general_header(SourcePlace) override { general_header_found(); }
  void keyword_field(const std::string& field, SourcePlace place, bool selects) override;
  void values_read(SourcePlace last_value) override { fields_.values_read(last_value); }
  void end_of_file() override;  // lists the format asks for

  // ---- records ----
  void speed_row(int32_t position_m, int32_t speed_kmh) override;
  void adhesion_row(int32_t position_m, int32_t adhesion) override;
  void signal_placed(const SignalRecord& signal) override;
  void slowdown_placed(const SlowdownRecord& slowdown, bool orientation_placed) override;
  void code_point_placed(int32_t position_m, int32_t value) override;
  void station_placed(const TableRecord& station, std::optional<int32_t> stop_cell) override;

 private:
  struct Row {
    SourcePlace place;
    int32_t position_m = 0;
  };

  void check_row(std::optional<Row>& earlier, const std::string& rows, int32_t position);

  std::optional<Row> speed_, adhesion_;
  bool any_speed_row_ = false;
  bool any_adhesion_row_ = false;
};

}  // namespace scenario
