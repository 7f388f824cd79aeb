/*
 * Runs the check subcommand: the line and train sources, and a crew sheet when one is named, are
 * read and compiled in memory only to collect diagnostics, which are filtered, printed in the
 * chosen format and summed up on standard error before an exit status is returned.
 * add_check_command binds the command-line options to one shared CheckRequest, and its callback
 * finishes the request and hands it to run_check, whose result becomes the tool's status. Nothing
 * is written to disk on any path.
 */
#include "tools/check_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compiler/compile.h"
#include "platform/native_file_store.h"
#include "tools/diagnostic_output.h"
#include "tools/documents_command.h"
#include "tools/timetable_text.h"
#include "tools/utf8_paths.h"
#include "tools/warning_filter.h"

namespace scenario {

int run_check(const CheckRequest& request) {
  NativeFileStore files;
  try {
    // A source that cannot be read throws FileError, which ends the check as one that could not
    // run.
    AuthorSources sources = read_author_sources(files, request.line_source, request.train_source);
    std::optional<std::string> crew_text;
    if (!request.crew_sheet.empty()) {
      sources.crew_path = request.crew_sheet;
      // The crew text is kept in the sources so its diagnostics can quote its lines, and in
      // crew_text so the crew pass below runs only when a sheet was given; it is read with the
      // same size cap as the route sources.
      crew_text = sources.crew_text = files.read(request.crew_sheet, kLargestSourceBytes);
    }
    std::vector<Diagnostic> diagnostics;
    // The names only label the compiled files and the papers, which a check does not write.
    const Identity identity = ascii_identity("check", "0");
    // With plan false the compile reads as one without the line plan, so curve rows are not read
    // and tell nothing.
    const Compilation compilation = compile_sources(SourceTexts{{sources.line_text, {}}, {sources.train_text, {}}},
                                                    identity, request.plan, &diagnostics, {request.train, {}});
    // The crew sheet, read beside the route: its own mistakes and what the papers could not show.
    if (crew_text) crew_documents_told(compilation, identity, crew_text, diagnostics);
    // Turned-off warnings are dropped before anything is shown or counted, so they count neither
    // in the summary nor under --strict.
    drop_turned_off(diagnostics, request.turned_off);
    // Any format other than "sarif" or "json" prints as text; the option only accepts these three.
    const DiagnosticFormat format = request.format == "sarif"  ? DiagnosticFormat::sarif
                                    : request.format == "json" ? DiagnosticFormat::json
                                                               : DiagnosticFormat::text;
    show_diagnostics(diagnostics, sources, format);
    // The table follows the diagnostics on standard output and is flushed so it is all out before
    // the summary line goes to standard error.
    if (request.timetable) {
      std::fputs(timetable_text(compilation, request.train).c_str(), stdout);
      std::fflush(stdout);
    }
    // A fatal report or a route without cells comes with its build error told.
    const bool errors = compilation.error.is_set() || compilation.status != CompileStatus::compiled ||
                        count_of(diagnostics, Severity::error) > 0;
    // Only warnings left after the drop above make a strict check fail.
    const bool strict_warnings = request.strict && count_of(diagnostics, Severity::warning) > 0;
    // The summary reads: the counts, then the build error the compiled files would keep, then the
    // note for --strict.
    std::fprintf(stderr, "%s%s%s\n", count_text(diagnostics).c_str(), kept_error_text(compilation, sources).c_str(),
                 strict_warnings ? " (warnings count as errors)" : "");
    // The || binds before ?:, so either kind of failure gives kCheckFoundErrors.
    return errors || strict_warnings ? kCheckFoundErrors : kCheckPassed;
  } catch (const FileError& e) {
    complain(e.what());
    return kCheckCannotRun;
  }
}

ToolCommand add_check_command(CLI::App& app, int& status) {
  // The request is shared so it outlives this function: the options write into its members and the
  // callback reads it after parsing.
  auto request = std::make_shared<CheckRequest>();
  // The flag only ever sets true, so it is kept apart and inverted into plan in the callback.
  auto no_plan = std::make_shared<bool>(false);
  CLI::App* check = app.add_subcommand("check", "tell every mistake in your line and train sources; write nothing");
  check->footer(
      "Read a line source file and a train source file as the compile does and tell every build error at the\n"
      "record that caused it, with warnings for what the source format asks but the compile does not check\n"
      "(keywords nobody knows, records out of order or past the end of the line, positions off the 50 m\n"
      "cells, UTF-8 text in a Windows-1252 source...). Nothing is written. Each diagnostic reads\n"
      "  FILE:LINE:COLUMN: error N: MEANING: what to fix     (or: warning: ...)\n"
      "followed by the source line, a caret under the field and where it lands on the route; they come in\n"
      "the order of the sources (line, then train, then the crew sheet) and their lines, and the last line\n"
      "counts them and says which build error the compiled files would keep.\n"
      "With --crew, the crew sheet is read beside them and told the same way (docs/crew_sheet.md).\n"
      "Beyond the form, the railway checks (docs/railway_checks.md): records that replace what an earlier\n"
      "one wrote, line speeds against curves, speed boards and slowdowns, and the timetable against the\n"
      "least running times of a train pulling away at --accel and braking at --brake on level track;\n"
      "--timetable prints those running times, a row per run, on standard output.\n"
      "With --format json (or --json): one JSON array on standard output, each element with file, line,\n"
      "column, end_line, end_column, severity (\"error\"/\"warning\"), code (the build error number, or the\n"
      "warning's name), message, hint, position_m, cell, related places and fix-its.\n"
      "With --format sarif: one SARIF 2.1.0 log on standard output, for code review tools.\n"
      "Every code is explained in docs/diagnostics.md; --no-warn CODE leaves out the warnings of that code\n"
      "(as often as needed), which then count for nothing, not even with --strict.\n"
      "Exit status: 0 no build error (warnings allowed); 2 a build error or a crew sheet error, or with\n"
      "--strict a warning; 1 the check could not run (a file that could not be read).");
  // A path that does not name an existing file is refused while parsing, before run_check starts.
  check->add_option("--line", request->line_source, "the line source file")->required()->check(existing_file());
  check->add_option("--train", request->train_source, "the train source file")->required()->check(existing_file());
  check->add_option("--crew", request->crew_sheet, "a crew sheet to check beside the sources")->check(existing_file());
  check->add_flag("--no-plan", *no_plan, "read as a compile without the line plan would (curve rows not read)");
  check->add_flag("--strict", request->strict, "count warnings as errors (exit status 2)");
  // --json is its own flag, folded into format in the callback; it cannot be given together with
  // --format.
  auto json = std::make_shared<bool>(false);
  CLI::Option* format =
      check->add_option("--format", request->format, "how to print the diagnostics: text (standard error), json or sarif")
          ->check(CLI::IsMember({"text", "json", "sarif"}));
  CLI::Option* json_flag = check->add_flag("--json", *json, "the same as --format json")->excludes(format);
  // --timetable with --json is refused while parsing; with --format json or sarif it is refused in
  // the callback.
  check->add_flag("--timetable", request->timetable,
                  "print the timetable's runs with their least running times and margins on standard output")
      ->excludes(json_flag);
  add_train_options(*check, request->train);
  add_no_warn_option(*check, request->turned_off);
  // The order matters: the timetable test sees only what --format set, --json being already
  // excluded, and json is folded in just before the run.
  check->callback([request, no_plan, json, &status] {
    // The table goes to standard output, where JSON and SARIF go too.
    if (request->timetable && request->format != "text") {
      throw CLI::ValidationError("--timetable", "prints on standard output, as --format " + request->format + " does");
    }
    request->plan = !*no_plan;
    if (*json) request->format = "json";
    status = run_check(*request);
  });
  return {check, kCheckCannotRun};
}

}  // namespace scenario
