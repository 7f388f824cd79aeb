#include "compiler/compile.h"

#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "compiler/author_checks.h"
#include "compiler/compiled_output.h"
#include "compiler/identity_codes.h"
#include "compiler/post_processing.h"
#include "compiler/reading_context.h"

namespace scenario {
namespace {

// Errors 1250 and 1251 go to the fatal report box at once, never into the
// build error record: the compilation keeps them, and the author is told in
// the same step.
void fail_fatally(Compilation& compilation, BuildErrorCode fatal, AuthorSink& author) {
  compilation.status = CompileStatus::fatal_report;
  compilation.fatal = fatal;
  author.failed(Failure(fatal));
}

// Post-processes and stamps what the reading left in `compilation`.
void complete(Compilation& compilation, AuthorSink& author = AuthorSink::nobody()) {
  RouteModel& model = compilation.model;
  // Cell 1 carries the stamps, so a route without it cannot be finished either.
  if (model.cells.size() < 2) {
    compilation.status = CompileStatus::no_cells;
    return;
  }
  // A derived code point without a cell is a failure of the route, not of one record.
  if (const BuildError derived = post_process(model); derived.is_set()) {
    ReadingContext context{.model = model, .error = compilation.error, .author = author};
    Failure failure(derived.code);
    failure.position_m = derived.position;
    context.fail(failure);
  }
  if (const BuildErrorCode fatal = stamp_reserved_slots(model); fatal != BuildErrorCode::none) {
    fail_fatally(compilation, fatal, author);
  }
}

SourceText load_source(FileStore& files, const std::string& path) {
  SourceText text;
  if (!files.is_regular_file(path)) return text;
  try {
    text.bytes = files.read(path, kLargestSourceBytes);
  } catch (const FileError& failure) {
    text.failure = failure.what();
  }
  return text;
}

// Deletes the sources the reading is done with and did not delete as it went.
// One that cannot be deleted fails the reading (error 25, of no one source),
// and then both go where they still can.
void delete_spent_sources(FileStore& files, const std::string& line_path, const std::string& train_path,
                          Compilation& compilation, const bool (&deleted)[2]) {
  try {
    if (compilation.line_spent && !deleted[0]) files.remove(line_path);
    if (compilation.train_spent && !deleted[1]) files.remove(train_path);
  } catch (const FileError& failure) {
    ReadingContext context{.model = compilation.model, .error = compilation.error};
    Failure unreadable(BuildErrorCode::read_failure, failed::Unreadable{});
    unreadable.detail = failure.what();
    context.fail(unreadable);
    for (const std::string* path : {&line_path, &train_path}) {
      try {
        files.remove(*path);
      } catch (const FileError&) {
        // A source that cannot be deleted does not hide the failure already recorded.
      }
    }
  }
}

}  // namespace

BuildErrorCode stamp_reserved_slots(RouteModel& model) {
  TableRecord& scenario_record = model.table[kScenarioRecord];
  Cell& cell1 = model.cells.at(1);
  if (scenario_record.word1 != 0 || cell1.value1 != 0) return BuildErrorCode::stamp_slot_used;
  scenario_record.word1 = kTableStamp;
  cell1.value1 = kCellStamp;
  if (scenario_record.time != 0 || cell1.value2 != 0) return BuildErrorCode::identity_code_slot_used;
  scenario_record.time = table_identity_code(model);
  cell1.value2 = static_cast<int16_t>(route_identity_code(model));
  return BuildErrorCode::none;
}

Compilation compile_sources(const SourceTexts& sources, const Identity& identity, bool with_plan,
                            std::vector<Diagnostic>* diagnostics, const RailwaySettings& railway) {
  Compilation compilation;
  std::vector<Diagnostic> told;
  std::optional<AuthorChecks> checks;
  if (diagnostics) checks.emplace(told, compilation.model, railway);
  AuthorSink& author = checks ? static_cast<AuthorSink&>(*checks) : AuthorSink::nobody();
  static_cast<SourceReading&>(compilation) = read_sources(sources, identity, with_plan, compilation.model, author);
  complete(compilation, author);
  if (checks && compilation.status != CompileStatus::no_cells) checks->route_completed(compilation);
  if (diagnostics) {
    sort_diagnostics(told);
    diagnostics->insert(diagnostics->end(), std::make_move_iterator(told.begin()), std::make_move_iterator(told.end()));
  }
  return compilation;
}

Compilation compile_scenario(FileStore& files, const ScenarioFolder& folder, const Identity& identity, bool with_plan) {
  const std::string line_path = folder.path(line_source_name(identity));
  const std::string train_path = folder.path(train_source_name(identity));
  // Only a regular file is a source: anything else at its name counts as missing.
  const SourceTexts sources{load_source(files, line_path), load_source(files, train_path)};

  Compilation compilation;
  // Each source is deleted as soon as its records are read, before its last
  // cells are completed: a source that cannot be deleted stops the reading there.
  bool deleted[2] = {false, false};
  const auto delete_source = [&](SourceFile source) {
    const bool line = source == SourceFile::line;
    files.remove(line ? line_path : train_path);
    deleted[line ? 0 : 1] = true;
  };
  static_cast<SourceReading&>(compilation) =
      read_sources(sources, identity, with_plan, compilation.model, AuthorSink::nobody(), delete_source);
  delete_spent_sources(files, line_path, train_path, compilation, deleted);
  complete(compilation);
  if (compilation.status == CompileStatus::compiled) write_compiled_files(files, folder, identity, compilation.model);
  return compilation;
}

}  // namespace scenario
