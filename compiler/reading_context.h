#pragma once

// What both readers read with: the model they fill, the build error record,
// the sink that tells the author, and the callback that deletes a source once
// the rules say it is read. A failure is recorded and told by one call,
// ReadingContext::fail.

#include <cstdint>
#include <functional>
#include <string_view>

#include "compiler/build_errors.h"
#include "compiler/failure.h"
#include "compiler/reading_listeners.h"
#include "compiler/route_model.h"

namespace scenario {

// What a record leaves the reading to do; the same for both readers.
enum class Outcome : uint8_t {
  next,         // go on with the next record
  records_end,  // error 15: no later record is read, but the source's tails are
                // written, and after the line source the train source is read
  stopped,      // a failure is recorded: nothing more of the sources is read or written
};

// The sink that tells the author about the sources. This one tells nobody:
// the builder reads with it. AuthorChecks tells the author tool's checks.
class AuthorSink {
 public:
  virtual ~AuthorSink() = default;

  // A source's whole text, before any of it is read.
  virtual void source_text(SourceFile /*source*/, std::string_view /*text*/) {}
  // The failure just recorded: the one place where it becomes what the author is told.
  virtual void failed(const Failure& /*failure*/) {}
  // The line source ended the reading with `error`: the train source is not read.
  virtual void train_source_not_read(const BuildError& /*error*/) {}
  // What the readers meet on the way.
  virtual LineListener& line();
  virtual TrainListener& train();

  static AuthorSink& nobody();
};

struct ReadingContext {
  RouteModel& model;
  BuildError& error;  // a later failure overwrites an earlier one
  AuthorSink& author = AuthorSink::nobody();
  // Called with each source once its records are read, before its last cells
  // are completed: where the builder deletes the source file. What it throws
  // ends the reading there.
  std::function<void(SourceFile)> done_with_source = {};

  // Records the failure in the build error record (its code, source and
  // place; its position when it has one; its detail) and tells the author.
  void fail(const Failure& failure);
  void done_with(SourceFile source) const;
};

}  // namespace scenario
