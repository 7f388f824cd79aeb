#pragma once

// How the author tool shows diagnostics: as text on standard error (in colour
// on a terminal, unless NO_COLOR is set), or for other programs on standard
// output as one JSON array or one SARIF log.

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/compile.h"
#include "compiler/diagnostics.h"
#include "compiler/file_store.h"

namespace scenario {

// The author's two sources, and the crew sheet when one is given: the paths
// as given and the bytes read from them.
struct AuthorSources {
  std::string line_path;
  std::string train_path;
  std::string line_text;
  std::string train_text;
  std::string crew_path;
  std::string crew_text;
};

// Reads both sources whole; throws FileError.
AuthorSources read_author_sources(FileStore& files, const std::string& line_path, const std::string& train_path);

// The path the author gave for `source`; none for a diagnostic of no source.
const std::string* path_of(SourceFile source, const AuthorSources& sources);

enum class DiagnosticFormat : uint8_t { text, json, sarif };

// The diagnostics as text on standard error, or as JSON or SARIF on standard output.
void show_diagnostics(const std::vector<Diagnostic>& diagnostics, const AuthorSources& sources,
                      DiagnosticFormat format);

// Every diagnostic as the compiler's text, on standard error.
void print_diagnostics(const std::vector<Diagnostic>& diagnostics, const AuthorSources& sources);

// The diagnostics as one JSON array, each with file, line, column, end_line,
// end_column, severity, code (the error's number, or the warning's name),
// message, hint, position_m and cell (null where a diagnostic has none), its
// related places (file, range, message) and its fix-its (title, edits).
std::string diagnostics_json(const std::vector<Diagnostic>& diagnostics, const AuthorSources& sources);

// The tool's own word on standard error: "scenario_tool: MESSAGE".
void complain(const std::string& message);

// "2 errors, 1 warning", "no errors, 1 warning".
std::string count_text(const std::vector<Diagnostic>& diagnostics);

// What the compiled files of a compilation would hold of its errors, for the
// summary after the counts: "; the compiled files keep error 16 at 2950 m
// (train.txt:41:1)", or that none would be written; nothing without an error.
std::string kept_error_text(const Compilation& compilation, const AuthorSources& sources);

// One line after a clean compile: route length, cells, stations, signals, boards, files written.
std::string compile_summary(const Compilation& compilation, size_t files_written, const std::string& folder);

}  // namespace scenario
