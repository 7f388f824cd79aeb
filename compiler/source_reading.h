#pragma once

// Reading both sources into the route model: the line source, then (unless
// the line half stopped) the train source.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "compiler/build_errors.h"
#include "compiler/reading_context.h"
#include "compiler/route_model.h"
#include "compiler/scenario_files.h"

namespace scenario {

// The largest source file the compile reads; a larger one is refused before
// it is read. No scenario needs as much: the longest line source worth
// writing has a curve starting at every metre of a 1,000,000 m plan (a
// million records of at most 48 bytes), a gradient and a speed-limit board in
// each of the 20,141 cells of the longest route, and 80 sign boards of 65,535
// characters, about 56 MB; the train source, one record of each kind per cell
// and 80 stations with names as long, stays under 16 MB.
inline constexpr uint64_t kLargestSourceBytes = uint64_t{64} << 20;

// One source as the compile receives it.
struct SourceText {
  std::optional<std::string> bytes;  // none when the source is missing or could not be read
  std::string failure;               // why it could not be read; empty when it is simply missing
};

struct SourceTexts {
  SourceText line;
  SourceText train;
};

struct SourceReading {
  BuildError error;  // the build error record as the reading leaves it
  // The sources the reading is done with: a build that reads files from a
  // folder deletes exactly these.
  bool line_spent = false;
  bool train_spent = false;
  int32_t stations = 0;  // station records read from the train source
  // The train source was read to its end, with no failure stopping it: every
  // cell up to the last ones has its speed limit and adhesion.
  bool train_read_whole = false;
  // A failure of ours rather than of the sources (a broken rule of the
  // reader): recorded as error 25 like any other, and named here so that
  // tests and fuzzing can tell it apart. Memory running out is not one.
  // Empty when none.
  std::string internal_fault;
};

// Reads the sources into `model` (records 85 and 86 take the identity texts
// first). Build errors land in the returned record. Malformed input, or a
// source that is needed but could not be read, is error 25, and both sources
// are then spent; whatever was placed before it stays in the model. So is
// memory running out, and so is any other failure while reading, which is
// also named in `internal_fault`. `author` is told about both sources as they
// are read, every failure with the call that records it; it changes nothing
// that is read.
// `done_with_source`, when given, is called for each source once its records
// are read and before its last cells are completed, where the builder deletes
// the source file; a FileError it throws ends the reading as error 25, both
// sources spent.
SourceReading read_sources(const SourceTexts& sources, const Identity& identity, bool with_plan, RouteModel& model,
                           AuthorSink& author = AuthorSink::nobody(),
                           const std::function<void(SourceFile)>& done_with_source = {});

}  // namespace scenario
