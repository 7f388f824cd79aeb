/*
 * Carries diagnostics and compile results out to the author or to other programs. show_diagnostics
 * picks the form: print_diagnostics renders each diagnostic as text and sends it to standard error
 * in chunks, while diagnostics_json and the SARIF writer build one document for standard output.
 * path_of maps a diagnostic's source to the path the author gave, and both the JSON places and
 * kept_error_text rely on it. The remaining functions read the sources under a size cap and build
 * the count, kept-error and summary texts.
 */
#include "tools/diagnostic_output.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/terminal.h"
#include "tools/sarif_output.h"

namespace scenario {
namespace {

// Colour only for a person at a terminal that shows it, who has not asked for none (no-color.org).
bool in_colour() {
  const char* no_color = std::getenv("NO_COLOR");
  // NO_COLOR set to an empty string leaves colour on; any other value turns it off.
  return standard_error_shows_colour() && (no_color == nullptr || *no_color == '\0');
}

// ANSI select-graphic-rendition sequences in DiagnosticStyle's field order; the last resets the
// style.
constexpr DiagnosticStyle kColours{"\x1b[1m", "\x1b[1;31m", "\x1b[1;35m", "\x1b[1;32m", "\x1b[0m"};

// "no errors", "1 warning", "2 errors": the noun takes an s for every count but one.
std::string plural(size_t count, const std::string& noun) {
  return (count == 0 ? "no" : std::to_string(count)) + " " + noun + (count == 1 ? "" : "s");
}

size_t cells_holding(const RouteModel& model, uint8_t marker) {
  return static_cast<size_t>(std::count_if(model.cells.begin(), model.cells.end(),
                                           [marker](const Cell& cell) { return cell.marker == marker; }));
}

}  // namespace

void print_diagnostics(const std::vector<Diagnostic>& diagnostics, const AuthorSources& sources) {
  const DiagnosticStyle style = in_colour() ? kColours : DiagnosticStyle{};
  const ShownSource line(sources.line_path, sources.line_text);
  const ShownSource train(sources.train_path, sources.train_text);
  const ShownSource crew(sources.crew_path, sources.crew_text);
  // A diagnostic that names no source is the tool's own word about the route.
  const ShownSource tool("scenario_tool", "");
  // Standard error is unbuffered: a long route's thousands of warnings go
  // out in a few large writes rather than one call each.
  constexpr size_t kChunk = 64 * 1024;
  std::string text;
  const auto send = [&] {
    std::fwrite(text.data(), 1, text.size(), stderr);
    text.clear();
  };
  for (const Diagnostic& diagnostic : diagnostics) {
    // Any source other than line, train or crew, none included, is shown as the tool's own.
    const ShownSource& shown = diagnostic.source == SourceFile::line    ? line
                               : diagnostic.source == SourceFile::train ? train
                               : diagnostic.source == SourceFile::crew  ? crew
                                                                        : tool;
    text += render_diagnostic(diagnostic, shown, style);
    if (text.size() >= kChunk) send();
  }
  // The final send writes what remains below the chunk size, possibly nothing.
  send();
  std::fflush(stderr);
}

namespace {

using json = nlohmann::ordered_json;

json path_json(SourceFile source, const AuthorSources& sources) {
  const std::string* path = path_of(source, sources);
  return path ? json(*path) : json(nullptr);
}

template <typename T>
json or_null(const std::optional<T>& value) {
  return value ? json(*value) : json(nullptr);
}

// file, line, column, end_line, end_column: null where there is no place.
void put_range(json& object, SourceFile source, const std::optional<SourceRange>& range,
               const AuthorSources& sources) {
  // All five keys are written every time, null without a range, so each place in the JSON has the
  // same shape; file is null for a diagnostic of no source.
  object["file"] = path_json(source, sources);
  object["line"] = range ? json(range->start.line) : json(nullptr);
  object["column"] = range ? json(range->start.column) : json(nullptr);
  object["end_line"] = range ? json(range->end.line) : json(nullptr);
  object["end_column"] = range ? json(range->end.column) : json(nullptr);
}

}  // namespace

// ordered_json keeps keys in insertion order, so each element lists file, line, column, end_line
// and end_column first, then severity, code and the rest in the order set here.
std::string diagnostics_json(const std::vector<Diagnostic>& diagnostics, const AuthorSources& sources) {
  json list = json::array();
  for (const Diagnostic& d : diagnostics) {
    json element = json::object();
    put_range(element, d.source, d.range, sources);
    element["severity"] = std::string(severity_name(d.severity));
    // Errors carry their number and warnings their name, so code is a number or a string by
    // severity.
    element["code"] = d.severity == Severity::error ? json(number_of(d.code)) : json(std::string(code_name(d)));
    element["message"] = d.message;
    // An empty hint is written as null, never as an empty string.
    element["hint"] = d.hint.empty() ? json(nullptr) : json(d.hint);
    element["position_m"] = or_null(d.position_m);
    element["cell"] = or_null(d.cell);
    json related = json::array();
    for (const RelatedPlace& place : d.related) {
      json entry = json::object();
      put_range(entry, place.source, place.range, sources);
      entry["message"] = place.message;
      related.push_back(std::move(entry));
    }
    element["related"] = std::move(related);
    json fixes = json::array();
    for (const FixIt& fix : d.fixes) {
      json edits = json::array();
      for (const TextEdit& edit : fix.edits) {
        json entry = json::object();
        put_range(entry, edit.source, edit.range, sources);
        entry["text"] = edit.text;
        edits.push_back(std::move(entry));
      }
      fixes.push_back({{"title", fix.title}, {"edits", std::move(edits)}});
    }
    element["fixes"] = std::move(fixes);
    list.push_back(std::move(element));
  }
  // Paths are the author's own bytes; whatever is not UTF-8 in them must not stop the report.
  return list.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Returns a pointer into `sources`, valid only while it lives; none yields null.
const std::string* path_of(SourceFile source, const AuthorSources& sources) {
  switch (source) {
    case SourceFile::line:
      return &sources.line_path;
    case SourceFile::train:
      return &sources.train_path;
    case SourceFile::crew:
      return &sources.crew_path;
    case SourceFile::none:
      break;
  }
  return nullptr;
}


namespace {

std::string read_source(FileStore& files, const std::string& path) {
  // FileTooLarge becomes a FileError naming the path, the file's size and the largest size
  // allowed, so callers catch one kind of error.
  try {
    return files.read(path, kLargestSourceBytes);
  } catch (const FileTooLarge& e) {
    throw FileError("read", path,
                    "a file of " + std::to_string(e.size()) + " bytes, larger than any scenario source needs (" +
                        std::to_string(e.largest()) + " bytes at most)");
  }
}

}  // namespace

AuthorSources read_author_sources(FileStore& files, const std::string& line_path, const std::string& train_path) {
  // The crew path and text stay empty here.
  return AuthorSources{line_path, train_path, read_source(files, line_path), read_source(files, train_path), {}, {}};
}

void show_diagnostics(const std::vector<Diagnostic>& diagnostics, const AuthorSources& sources,
                      DiagnosticFormat format) {
  switch (format) {
    case DiagnosticFormat::text:
      // Text goes to standard error and returns at once; only the JSON and SARIF forms reach the
      // flush of standard output.
      return print_diagnostics(diagnostics, sources);
    case DiagnosticFormat::json:
      std::fputs(diagnostics_json(diagnostics, sources).c_str(), stdout);
      break;
    case DiagnosticFormat::sarif:
      std::fputs(diagnostics_sarif(diagnostics, sources).c_str(), stdout);
      break;
  }
  std::fflush(stdout);
}

void complain(const std::string& message) { std::fprintf(stderr, "scenario_tool: %s\n", message.c_str()); }

std::string count_text(const std::vector<Diagnostic>& diagnostics) {
  return plural(count_of(diagnostics, Severity::error), "error") + ", " +
         plural(count_of(diagnostics, Severity::warning), "warning");
}

std::string kept_error_text(const Compilation& compilation, const AuthorSources& sources) {
  // A compile that writes no file says so whatever error the model holds; only a finished compile
  // reports the error kept in its files.
  switch (compilation.status) {
    case CompileStatus::fatal_report:
      return "; the compile would stop with the fatal report " + std::to_string(number_of(compilation.fatal)) +
             " and write no file";
    case CompileStatus::no_cells:
      return "; the compile would write no file: no cells were built";
    case CompileStatus::compiled:
      break;
  }
  const BuildError& error = compilation.error;
  if (!error.is_set()) return "";
  std::string text = "; the compiled files keep error " + std::to_string(error.number());
  // The metre position is added only for codes that carry one, and the source place only when the
  // error's source has a path.
  if (build_error_has_position(error.code)) text += " at " + std::to_string(error.position) + " m";
  if (const std::string* path = path_of(error.source, sources)) {
    text += " (" + *path + ":" + std::to_string(error.place.line) + ":" + std::to_string(error.place.column) + ")";
  }
  return text;
}

std::string compile_summary(const Compilation& compilation, size_t files_written, const std::string& folder) {
  const RouteModel& model = compilation.model;
  // The route length is the train record's end, the same value route_length_m reads first.
  return "compiled: route " + std::to_string(model.table[kTrainRecord].end) + " m in " +
         std::to_string(model.cells.size()) + " cells, " +
         plural(static_cast<size_t>(compilation.stations), "station") + ", " +
         plural(cells_holding(model, kSignal), "signal") + ", " +
         plural(cells_holding(model, kSignBoard), "sign board") + ", " +
         plural(cells_holding(model, kSpeedBoard), "speed-limit board") + "; " + plural(files_written, "file") +
         " written to " + folder;
}

}  // namespace scenario
