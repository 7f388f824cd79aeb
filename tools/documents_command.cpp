/*
 * Implements the documents subcommand, which writes a scenario's train card, slowdown order and
 * notes. run_documents first checks the typed name and number and that no output would overwrite a
 * source, then reads the sources, compiles them with the plan, and hands the compilation to
 * crew_documents_told. That function reads the crew sheet, adds its notices to the compile's
 * diagnostics, and writes the documents only when nothing holds an error. All diagnostics are
 * printed, as text or JSON, before anything is written. The three files are then replaced together
 * under a folder lock. File errors are caught in one place and end with kDocumentsCannotRun.
 */
#include "tools/documents_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "crew/crew_facts.h"
#include "compiler/source_checks.h"
#include "documents/slowdown_order.h"
#include "documents/train_card.h"
#include "platform/folder_lock.h"
#include "platform/native_file_store.h"
#include "tools/diagnostic_output.h"
#include "tools/typed_identity.h"
#include "tools/utf8_paths.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

// Maps each notice kind to the warning of the same meaning; empty_sheet becomes empty_source.
// unreadable breaks out of the switch, and so does any value outside the listed kinds, giving
// Warning::none; diagnostic_of calls this only for non-error notices.
Warning warning_of(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::unreadable:
      break;
    case NoticeKind::unknown_keyword:
      return Warning::unknown_keyword;
    case NoticeKind::unknown_header:
      return Warning::unknown_header;
    case NoticeKind::missing_end_header:
      return Warning::missing_end_header;
    case NoticeKind::no_general_header:
      return Warning::no_general_header;
    case NoticeKind::text_before_general:
      return Warning::text_before_general;
    case NoticeKind::extra_value:
      return Warning::extra_value;
    case NoticeKind::text_after_end:
      return Warning::text_after_end;
    case NoticeKind::value_too_wide:
      return Warning::value_too_wide;
    case NoticeKind::notes_line_dropped:
      return Warning::notes_line_dropped;
    case NoticeKind::utf8_text:
      return Warning::utf8_text;
    case NoticeKind::byte_order_mark:
      return Warning::byte_order_mark;
    case NoticeKind::empty_sheet:
      return Warning::empty_source;
    case NoticeKind::cut_on_paper:
      return Warning::cut_on_paper;
    case NoticeKind::value_unused:
      return Warning::value_unused;
  }
  return Warning::none;
}

// A notice in the diagnostics' terms, its range in the crew sheet and its
// fix-it derived here: a crew sheet value that cannot be read is the sources'
// general read failure, error 25.
Diagnostic diagnostic_of(const DocumentNotice& notice, SourceFile source, const ShownSource& sheet) {
  Diagnostic d;
  d.source = source;
  // A notice without a place gets no range, which in turn blocks the fix-it below.
  if (notice.place) d.range = sheet.field_range(*notice.place);
  d.severity = notice.error ? Severity::error : Severity::warning;
  d.code = notice.error ? BuildErrorCode::read_failure : BuildErrorCode::none;
  d.warning = notice.error ? Warning::none : warning_of(notice.kind);
  // An error's message is prefixed with the meaning of error 25, so it reads like the sources' own
  // read failures.
  d.message = notice.error ? std::string(build_error_meaning(d.code)) + ": " + notice.message : notice.message;
  // Only a notice naming an unknown word gets a suggestion. When one is found, the hint is
  // appended to the message and, given a range, becomes a fix-it that replaces the range with the
  // first alternative.
  if (!notice.unknown.empty()) {
    const Said nearest = did_you_mean(notice.unknown, notice.candidates);
    if (!nearest.hint.empty()) {
      d.hint = nearest.hint;
      d.message += "; " + d.hint;
      if (d.range) d.fixes.push_back(replacing(source, sheet, *d.range, nearest.rewrite->alternatives.front()));
    }
  }
  return d;
}

bool has_errors(const DocumentNotices& notices) {
  return std::any_of(notices.begin(), notices.end(), [](const DocumentNotice& n) { return n.error; });
}

// The same file as one of the author's sources, reached by whatever path.
bool is_source(const fs::path& output, const DocumentsRequest& request) {
  // The error_code overload makes a missing or unreachable path compare as not equivalent instead
  // of throwing; empty source paths are skipped.
  std::error_code error;
  for (const std::string& source : {request.line_source, request.train_source, request.crew_sheet}) {
    if (!source.empty() && fs::equivalent(output, utf8_path(source), error)) return true;
  }
  return false;
}

// For example, (1, "page") gives "1 page"; 0 and 3 give "0 pages" and "3 pages".
std::string plural_of(size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

// The sheet view is built even without a crew sheet, over empty text, so diagnostic_of always has
// something to map places against. With no crew text, `reading` stays default and adds no notices
// or errors.
std::optional<CrewDocuments> crew_documents_told(const Compilation& compilation, const Identity& identity,
                                                 const std::optional<std::string>& crew_text,
                                                 std::vector<Diagnostic>& diagnostics) {
  CrewSheetReading reading;
  const ShownSource sheet("", crew_text ? std::string_view(*crew_text) : std::string_view());
  if (crew_text) {
    reading = read_crew_sheet(*crew_text);
    for (const DocumentNotice& notice : reading.notices) {
      diagnostics.push_back(diagnostic_of(notice, SourceFile::crew, sheet));
    }
  }
  // Papers from a route the compile could not finish would show what it is not.
  if (reading.has_errors() || compilation.error.is_set() || compilation.status != CompileStatus::compiled) {
    // Sorted before the early return too, so the caller prints in order whichever way this ends.
    sort_diagnostics(diagnostics);
    return std::nullopt;
  }
  CrewDocuments documents = write_crew_documents(crew_facts(compilation, identity), reading.sheet);
  for (const DocumentNotice& notice : documents.notices) {
    // Notices from writing the papers that carry a place belong to the crew sheet; those without
    // one are filed under SourceFile::none.
    diagnostics.push_back(diagnostic_of(notice, notice.place ? SourceFile::crew : SourceFile::none, sheet));
  }
  // The crew sheet's after the sources', each by its place.
  sort_diagnostics(diagnostics);
  // A writing error also withholds the documents, after its diagnostics have been added.
  if (has_errors(documents.notices)) return std::nullopt;
  return documents;
}

int run_documents(const DocumentsRequest& request) {
  const std::optional<Identity> identity = typed_identity(request.scenario_name, request.train_number);
  if (!identity) return kDocumentsCannotRun;
  if (request.output_folder.empty()) {
    complain("the output folder is empty: name a folder, \".\" for this one");
    return kDocumentsCannotRun;
  }
  // The order is notes, slowdown order, train card; the same indices pick each file's text when
  // writing below.
  const std::string names[] = {notes_name(*identity), slowdown_order_name(*identity), train_card_name(*identity)};
  for (const std::string& name : names) {
    const fs::path output = utf8_path(request.output_folder) / utf8_path(name);
    // Checked before any file is read, so a clash ends with status 1 and nothing touched.
    if (is_source(output, request)) {
      complain(utf8_text(output) + " is one of your source files; the crew document would replace it");
      return kDocumentsCannotRun;
    }
  }

  NativeFileStore files;
  try {
    // The author's files are read, never changed.
    AuthorSources sources{request.line_source,
                          request.train_source,
                          files.read(request.line_source, kLargestSourceBytes),
                          files.read(request.train_source, kLargestSourceBytes),
                          request.crew_sheet,
                          ""};
    std::optional<std::string> crew_text;
    // The chained assignment stores the sheet both in `sources`, for printing diagnostics at their
    // place, and in `crew_text` for crew_documents_told. With no --crew, both stay unset.
    if (!request.crew_sheet.empty()) crew_text = sources.crew_text = files.read(request.crew_sheet, kLargestSourceBytes);

    std::vector<Diagnostic> diagnostics;
    // with_plan is true because the papers need the line plan; the compile's diagnostics are
    // gathered in `diagnostics` first, and the crew sheet's are added after them.
    const Compilation compilation = compile_sources(SourceTexts{{sources.line_text, {}}, {sources.train_text, {}}},
                                                    *identity, /*with_plan=*/true, &diagnostics);
    const std::optional<CrewDocuments> documents = crew_documents_told(compilation, *identity, crew_text, diagnostics);
    // Diagnostics are told whether or not the documents can be written; JSON goes to stdout, and
    // the summary below goes to stderr so the JSON stays alone there.
    if (request.json) {
      std::fputs(diagnostics_json(diagnostics, sources).c_str(), stdout);
      std::fflush(stdout);
    } else {
      print_diagnostics(diagnostics, sources);
    }
    if (!documents) {
      complain("no crew document written: the sources or the crew sheet hold an error (" + count_text(diagnostics) +
               ")");
      return kDocumentsNotWritten;
    }

    std::error_code error;
    // A failure to create the folder becomes a FileError, so the one catch below reports it with
    // status 1.
    fs::create_directories(utf8_path(request.output_folder), error);
    if (error) throw FileError("create the output folder", request.output_folder, error.message());
    // Held until return, so the three files are replaced while no other build holds the folder.
    const FolderLock one_build_at_a_time(request.output_folder);
    const ScenarioFolder out{request.output_folder, static_cast<char>(fs::path::preferred_separator)};
    const std::string notes = render_text_file(documents->notes);
    const std::string order = render_text_file(documents->slowdown_order);
    const std::string card = render_text_file(documents->train_card);
    const NewFile new_files[] = {{out.path(names[0]), notes}, {out.path(names[1]), order}, {out.path(names[2]), card}};
    files.replace_together(new_files);

    // Page counts are line counts divided by lines per page in integer division; the notes are
    // counted in lines.
    std::string summary =
        "crew documents: train card of " +
        plural_of(static_cast<size_t>(documents->train_card.line_count() / kTrainCardPageLines), "page") +
        ", slowdown order of " +
        plural_of(static_cast<size_t>(documents->slowdown_order.line_count() / kSlowdownOrderPageLines), "page") +
        ", notes of " + plural_of(static_cast<size_t>(documents->notes.line_count()), "line") + "; 3 files written to " +
        request.output_folder;
    // Warnings are mentioned only when there are some; errors would already have returned above.
    if (count_of(diagnostics, Severity::warning) > 0) summary += " (" + count_text(diagnostics) + ")";
    std::fprintf(stderr, "%s\n", summary.c_str());
    return kDocumentsWritten;
  } catch (const FileError& e) {
    complain(e.what());
    return kDocumentsCannotRun;
  }
}

// As with diff, the shared request outlives this function inside the callback, and `status` must
// outlive parsing.
ToolCommand add_documents_command(CLI::App& app, int& status) {
  auto request = std::make_shared<DocumentsRequest>();
  CLI::App* documents =
      app.add_subcommand("documents", "write the crew documents of your scenario: train card, slowdown order, notes");
  documents->footer(
      "Writes <name>_<train>_scheda_treno.txt (the train card), <name>_<train>_rallentamenti.txt (the slowdown\n"
      "order) and <name>_<train>_note.txt (the notes) into the output folder, Windows-1252 text with CR LF line\n"
      "ends, replaced together. The card lists every station of the train source in route order with its times,\n"
      "its kilometre reading and the line speed, eleven rows a page; the order lists every slowdown, twenty-one\n"
      "a page; the notes tell the line's facts. The crew sheet (--crew) adds what the sources cannot hold: the\n"
      "header boxes, line points, values set by hand and the notes' own prose (docs/crew_sheet.md).\n"
      "The sources and the crew sheet are diagnosed as `scenario_tool check` does; with an error nothing is\n"
      "written. Exit status: 0 written (warnings allowed); 2 not written: the sources hold a build error or\n"
      "the crew sheet an error; 1 a file could not be read or written, or a name cannot be used.");
  // existing_file rejects a missing path while parsing, before run_documents runs.
  documents->add_option("--line", request->line_source, "the line source file")->required()->check(existing_file());
  documents->add_option("--train", request->train_source, "the train source file")->required()->check(existing_file());
  documents->add_option("--crew", request->crew_sheet, "the crew sheet (optional)")->check(existing_file());
  documents->add_option("--name", request->scenario_name, "scenario name (part of the documents' file names)")
      ->required();
  documents
      ->add_option("--train-number", request->train_number, "train number (shown on the papers, part of the names)")
      ->required();
  documents->add_option("--out", request->output_folder, "folder that receives the documents (created if missing)")
      ->required();
  documents->add_flag("--json", request->json, "print the diagnostics as one JSON array on standard output");
  documents->callback([request, &status] { status = run_documents(*request); });
  return {documents, kDocumentsCannotRun};
}

}  // namespace scenario
