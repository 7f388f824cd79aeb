#pragma once

// What the author is told about the line source besides its failures:
// warnings for what the format asks but the reading does not check (keywords
// nobody knows, records where they have no effect, gradients or curves out of
// order, positions off the 50 m cells, records past the end of the line). The
// checks listen to the reader; the record in hand is the one whose keyword
// field it told last.

#include <cstdint>
#include <optional>
#include <string>

#include "compiler/line_placement.h"
#include "compiler/reading_listeners.h"
#include "compiler/route_model.h"
#include "compiler/source_checks.h"

namespace scenario {

class LineChecks final : public RecordChecks, public LineListener {
 public:
  LineChecks(SourceChecks& shared, const RouteModel& model);

  // ---- fields where a keyword belongs ----
  void preamble_field(const std::string& field, SourcePlace place) override { RecordChecks::preamble_field(field, place); }
  void general_header(SourcePlace) override { general_header_found(); }
  void general_field(const std::string& field, SourcePlace place, bool selects) override;
  void body_field(const std::string& field, SourcePlace place, bool selects, bool passed_over) override;
  void values_read(SourcePlace last_value) override { fields_.values_read(last_value); }

  // ---- general section ----
  void km_reference(int record, int32_t position_m, int32_t value_m) override;
  void km_references_read() override;

  // ---- body records ----
  void gradient(int32_t position_m, int32_t per_mille) override;
  void curve(int32_t start_m, int32_t length_m, int32_t curve_class) override;
  void mountain(const MountainSection& section) override;
  void speed_board_placed(const SpeedBoard& board) override;
  void sign_board_placed(int32_t position_m) override;

 private:
  struct Earlier {
    SourcePlace place;
    int32_t start_m = 0;
    int64_t end_m = 0;
  };

  // A field that selects no record, in the general section or the body.
  void unread_field(const std::string& field, SourcePlace place, bool in_general_section);
  // What a warning about a record and an earlier one of its kind says besides its message.
  Said earlier_one(const Earlier& earlier, int32_t position, std::optional<int32_t> cell) const;
  // A record before the one read earlier of its kind.
  void check_order(std::optional<Earlier>& earlier, const std::string& kind, int32_t start, int64_t end,
                   std::optional<int32_t> cell);

  std::optional<Earlier> gradient_, curve_, mountain_;
};

}  // namespace scenario
