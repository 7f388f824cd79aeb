#pragma once

// The author tool's checks of both sources, as the sink the compile reads
// with when the author is to be told: every failure at the record that caused
// it, and the warnings of each source (LineChecks, TrainChecks). Telling
// never changes what is compiled.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/build_errors.h"
#include "compiler/diagnostics.h"
#include "compiler/failure.h"
#include "compiler/free_positions.h"
#include "compiler/line_checks.h"
#include "compiler/railway_checks.h"
#include "compiler/reading_context.h"
#include "compiler/route_model.h"
#include "compiler/source_checks.h"
#include "compiler/source_reading.h"
#include "compiler/train_checks.h"

namespace scenario {

class AuthorChecks final : public AuthorSink {
 public:
  // Adds to `out`; `model` is the route the compile fills; `railway` what
  // the checks of the route as a whole are held to.
  AuthorChecks(std::vector<Diagnostic>& out, const RouteModel& model, const RailwaySettings& railway = {});

  void source_text(SourceFile source, std::string_view text) override { shared_.check_text(source, text); }
  // The one place a failure becomes its diagnostic: an error at the record
  // that caused it, the message naming what it found (the holder of a taken
  // cell, the station before, the values to write instead).
  void failed(const Failure& failure) override;
  void train_source_not_read(const BuildError& error) override { shared_.train_source_not_read(error); }
  LineListener& line() override { return line_; }
  TrainListener& train() override { return train_; }

  // Every record read and placed so far.
  const RecordsRead& records() const { return shared_.records; }

  // The route is complete as `reading` left it: the checks of the route as a whole are told.
  void route_completed(const SourceReading& reading);

 private:
  // The message of each failure, by what it is about.
  void record_failed(const Failure& failure);
  void cell_taken(const Failure& failure, int64_t cell);
  // Where a record found `cell` taken: the route and the record that holds it.
  Said holder_said(std::optional<int32_t> position_m, int64_t cell) const;
  // Where a record refused for a taken cell would fit: the positions to write
  // into its position field, as the hint and the fix-its of `said`.
  void where_it_fits(Said& said, CellTaker taker, int32_t position_m, const SlowdownRecord& slowdown = {},
                     std::span<const int64_t> own = {}) const;
  void slowdown_failed(const Failure& failure, const SlowdownRecord& slowdown);
  void station_failed(const Failure& failure, const failed::Station& station);
  void km_references_off_grid();
  void unreadable(const Failure& failure, const failed::Unreadable& facts);
  void derived_code_point_failed(const Failure& failure);
  void reserved_slot_used(const Failure& failure);

  const RouteModel& model_;
  RailwaySettings railway_;
  SourceChecks shared_;
  LineChecks line_;
  TrainChecks train_;
};

}  // namespace scenario
