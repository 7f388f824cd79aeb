#pragma once

// A failure of the compile as it is recorded and told: the one thing a reader
// (or the compile after it) hands over when a record, a source or the route
// fails. ReadingContext::fail records it in the build error record and tells
// it to the author in the same call; the author's side turns it into its
// diagnostic in one place (AuthorChecks::failed). What a diagnostic may come
// to carry beyond its text (the span of the field, the record holding a
// taken cell, the positions where a record would fit) is derived there from
// these facts and the model, not at the sites that fail.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "compiler/build_errors.h"
#include "compiler/train_placement.h"
#include "source/input_error.h"

namespace scenario {

// What the author is told beyond the code, the record and its position: the
// facts each failure has and the others do not.
namespace failed {

struct Nothing {};
// Error 1: the route length; 3, 4: the repetition value; 9: the station length.
struct Value {
  int64_t value = 0;
};
// Error 15: how far past its position the record reaches.
struct Reach {
  int32_t metres = 0;
};
// Error 15 of the line source, carried into the train source: the signal or
// slowdown in `cell` is the last record read.
struct Carried {
  int64_t cell = 0;
};
// Errors 6, 7, 16, 21: the cell the record found taken.
struct TakenCell {
  int64_t cell = 0;
};
// Errors 17 to 20: the slowdown whose board found its cell taken.
struct Slowdown {
  SlowdownRecord slowdown;
};
// Errors 10, 22, 24: the station, by number, and the table record the sign
// board texts reach down to.
struct Station {
  int32_t number = 0;
  int32_t sign_floor = 0;
};
// Error 103 of a curve that takes the route plan too far, rather than of one
// without a class digit.
struct PlanTooLong {};
// Error 25: the record the failure arose in, when the reading got that far,
// and whether the detail quotes the source's own Windows-1252 bytes.
struct Unreadable {
  std::optional<SourcePlace> record;
  bool quotes_source = false;
};

}  // namespace failed

using FailureFacts = std::variant<failed::Nothing, failed::Value, failed::Reach, failed::Carried, failed::TakenCell,
                                  failed::Slowdown, failed::Station, failed::PlanTooLong, failed::Unreadable>;

struct Failure {
  explicit Failure(BuildErrorCode failed_code, FailureFacts failure_facts = failed::Nothing{})
      : code(failed_code), facts(std::move(failure_facts)) {}
  // A failure of the record whose keyword field `record_keyword` begins at `record_place`.
  Failure(BuildErrorCode failed_code, SourceFile record_source, SourcePlace record_place, std::string record_keyword,
          std::optional<int32_t> failed_position_m, FailureFacts failure_facts)
      : code(failed_code),
        source(record_source),
        place(record_place),
        keyword(std::move(record_keyword)),
        position_m(failed_position_m),
        facts(std::move(failure_facts)) {}

  BuildErrorCode code;
  // Recorded as the source and the place of the error: the record that
  // failed, where its keyword field begins (for error 25, where the reading
  // failed). None for a failure of a whole source or of the route.
  SourceFile source = SourceFile::none;
  std::optional<SourcePlace> place;
  std::string keyword;                // the record's keyword field as written (Windows-1252)
  std::optional<int32_t> position_m;  // recorded as the error's position, for the errors that keep one
  std::string detail;                 // recorded with error 25: what could not be read, and why
  FailureFacts facts;
};

}  // namespace scenario
