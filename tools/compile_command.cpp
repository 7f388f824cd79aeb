/*
 * Runs the compile subcommand and writes the simulator's compiled files. run_compile checks the
 * typed identity and the output folder, refuses any output name that is the same file as a source,
 * then reads and compiles the sources, shows the diagnostics and stops on a fatal report, on no
 * cells or, unless asked to write anyway, on a build error. Only after these checks is the folder
 * created, locked and written, so a refused compile leaves existing files as they were.
 * add_compile_command binds the options to a shared CompileRequest and runs run_compile from its
 * callback.
 */
#include "tools/compile_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "compiler/build_errors.h"
#include "compiler/compile.h"
#include "compiler/compiled_output.h"
#include "platform/folder_lock.h"
#include "platform/native_file_store.h"
#include "tools/diagnostic_output.h"
#include "tools/timetable_text.h"
#include "tools/typed_identity.h"
#include "tools/utf8_paths.h"
#include "tools/warning_filter.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

// The same file as one of the author's sources, reached by whatever path.
bool is_source(const fs::path& output, const CompileRequest& request) {
  // The error-code overload never throws; a path that does not exist yet compares false, so an
  // output file not yet written is never taken for a source.
  std::error_code error;
  for (const std::string& source : {request.line_source, request.train_source}) {
    // Comparing by file identity catches a source reached by another path, as "./a.txt" against
    // "a.txt", or through a link.
    if (fs::equivalent(output, utf8_path(source), error)) return true;
  }
  return false;
}

// "build error 16 (signal cell not free, at 2950 m)"
std::string kept_error(const BuildError& error) {
  std::string text = "build error " + std::to_string(error.number()) + " (" +
                     std::string(build_error_meaning(error.code));
  // Only codes that carry a position add ", at N m", giving text such as "build error 16 (signal
  // cell not free, at 2950 m)".
  if (build_error_has_position(error.code)) text += ", at " + std::to_string(error.position) + " m";
  return text + ")";
}

}  // namespace

int run_compile(const CompileRequest& request) {
  // Without a usable name and train number nothing is read or compiled.
  const std::optional<Identity> typed = typed_identity(request.scenario_name, request.train_number);
  if (!typed) return kNothingCompiled;
  // An empty folder name is refused rather than taken as the current folder, for which "." must be
  // given.
  if (request.output_folder.empty()) {
    complain("the output folder is empty: name a folder, \".\" for this one");
    return kNothingCompiled;
  }
  NativeFileStore files;
  // The compiled files go into a folder: a file of that name is refused before anything is read.
  if (const PathKind out = files.kind_of(request.output_folder); out != PathKind::missing && out != PathKind::folder) {
    complain("the output folder " + request.output_folder + " is " +
             (out == PathKind::file ? "a file" : "not a folder") + ": name a folder, new or existing");
    return kNothingCompiled;
  }
  const Identity& identity = *typed;
  std::vector<std::string> output_names;
  // The plan file is a candidate only when the plan is written, so with --no-plan a source with
  // the plan file's name is not refused.
  if (request.plan) output_names.push_back(line_plan_file_name(identity));
  output_names.push_back(table_file_name(identity));
  output_names.push_back(cell_file_name(identity));
  for (const std::string& name : output_names) {
    const fs::path output = utf8_path(request.output_folder) / utf8_path(name);
    if (is_source(output, request)) {
      complain(utf8_text(output) + " is one of your source files; the compiled file would replace it");
      return kNothingCompiled;
    }
  }

  try {
    // The author's sources are read, never changed: the compile works on their texts.
    const AuthorSources sources = read_author_sources(files, request.line_source, request.train_source);
    std::vector<Diagnostic> diagnostics;
    const Compilation compilation = compile_sources(SourceTexts{{sources.line_text, {}}, {sources.train_text, {}}},
                                                    identity, request.plan, &diagnostics, {request.train, {}});
    // Dropped before being shown and counted, so turned-off warnings leave no trace in the
    // summary.
    drop_turned_off(diagnostics, request.turned_off);
    show_diagnostics(diagnostics, sources, request.json ? DiagnosticFormat::json : DiagnosticFormat::text);
    switch (compilation.status) {
      case CompileStatus::fatal_report:
        // The two fatal reports differ only in which slots the sources set: the stamp slots for
        // stamp_slot_used, the identity-code slots otherwise.
        complain(" Errore n. " + std::to_string(number_of(compilation.fatal)) +
                 (compilation.fatal == BuildErrorCode::stamp_slot_used
                      ? ": the sources set value 1 of cell 1 or word 1 of record 85, slots the compiler stamps"
                      : ": the sources set value 2 of cell 1 or the time of record 85, slots of the identity codes"));
        return kNothingCompiled;
      case CompileStatus::no_cells:
        complain("no compiled file written: no cells were built");
        return kNothingCompiled;
      case CompileStatus::compiled:
        break;
    }

    // Files that keep a build error are incomplete: only written when asked for.
    if (compilation.error.is_set() && !request.write_on_error) {
      // At this point the folder has not even been created, so nothing on disk has changed.
      complain("not written: the compiled files would keep " + kept_error(compilation.error) +
               "; files already in " + request.output_folder +
               " stay as they were; --write-on-error writes them as the builder does (" + count_text(diagnostics) +
               ")");
      return kCompiledWithBuildError;
    }

    std::error_code error;
    // An existing folder is no error; a failure here becomes a FileError and so a nothing-compiled
    // status.
    fs::create_directories(utf8_path(request.output_folder), error);
    if (error) throw FileError("create the output folder", request.output_folder, error.message());
    // The folder exists before the lock is taken; the lock holds until the function returns,
    // across the whole write.
    const FolderLock one_compile_at_a_time(request.output_folder);
    const ScenarioFolder out{request.output_folder, static_cast<char>(fs::path::preferred_separator)};
    // A plan that could not be built (memory ran out) is not written, and not counted.
    const size_t files_written = write_compiled_files(files, out, identity, compilation.model);

    const std::string written = std::to_string(files_written) + " files written to " + request.output_folder;
    // With --write-on-error the files are written, yet the status still tells the build error they
    // keep.
    if (compilation.error.is_set()) {
      complain("compiled with " + kept_error(compilation.error) + ": " + written +
               ", keeping it as the builder's would (" + count_text(diagnostics) + ")");
      return kCompiledWithBuildError;
    }
    std::string summary = compile_summary(compilation, files_written, request.output_folder);
    // The count is added only when warnings are left after the drop, so a clean compile prints
    // just the summary.
    if (count_of(diagnostics, Severity::warning) > 0) summary += " (" + count_text(diagnostics) + ")";
    std::fprintf(stderr, "%s\n", summary.c_str());
    return kCompiledCleanly;
  } catch (const FileError& e) {
    complain(e.what());
    return kNothingCompiled;
  }
}

ToolCommand add_compile_command(CLI::App& app, int& status) {
  auto request = std::make_shared<CompileRequest>();
  // Kept apart because the flag only sets true; the callback turns it into plan.
  auto no_plan = std::make_shared<bool>(false);
  CLI::App* compile = app.add_subcommand("compile", "compile your line and train sources into the simulator's files");
  compile->footer(
      "Compile a line source file and a train source file into the compiled cell file (<name>_<train>.dat),\n"
      "the compiled table file (<name>_<train>.sim) and, unless --no-plan, the compiled line plan file\n"
      "(<name>_linea.dat) in the output folder. Your source files are read, never changed or deleted.\n"
      "Every build error is told at the record that caused it, as `scenario_tool check` tells it, with the\n"
      "warnings; then one summary line. After a build error the compiled files would be incomplete (every\n"
      "record after the failing one missing): nothing is written and files already in the output folder\n"
      "stay as they were, unless --write-on-error, which writes them as the builder does; the summary\n"
      "names the error they keep. --no-warn CODE leaves out the warnings of that code (docs/diagnostics.md).\n"
      "Exit status: 0 compiled cleanly (warnings allowed); 2 the compiler recorded a build error (nothing\n"
      "written, or with --write-on-error the files written); 1 nothing compiled (a fatal report 1250/1251,\n"
      "no route length, or a file that could not be read or written).");
  compile->add_option("--line", request->line_source, "the line source file")->required()->check(existing_file());
  compile->add_option("--train", request->train_source, "the train source file")->required()->check(existing_file());
  compile->add_option("--name", request->scenario_name, "scenario name (stored in record 85, part of every file name)")
      ->required();
  compile
      ->add_option("--train-number", request->train_number,
                   "train number (stored in record 86, part of the file names)")
      ->required();
  compile->add_option("--out", request->output_folder, "folder that receives the compiled files (created if missing)")
      ->required();
  compile->add_flag("--no-plan", *no_plan, "do not write the compiled line plan file (curve rows are then not read)");
  compile->add_flag("--json", request->json, "print the diagnostics as one JSON array on standard output");
  // Without this flag a build error leaves the output folder untouched.
  compile->add_flag("--write-on-error", request->write_on_error,
                    "after a build error, write the compiled files all the same, as the builder does");
  add_train_options(*compile, request->train);
  add_no_warn_option(*compile, request->turned_off);
  // The callback runs after parsing, when every required option is set, and hands run_compile's
  // result to the tool's status.
  compile->callback([request, no_plan, &status] {
    request->plan = !*no_plan;
    status = run_compile(*request);
  });
  return {compile, kNothingCompiled};
}

}  // namespace scenario
