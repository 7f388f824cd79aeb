#pragma once

// How the author tool shows diagnostics: as text on standard error (in colour
// on a terminal, unless NO_COLOR is set), or as one JSON array on standard
// output for other programs.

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

// The diagnostics as text on standard error, or with `json` as one array on standard output.
void show_diagnostics(const std::vector<Diagnostic>& diagnostics, const AuthorSources& sources, bool json);

// Every diagnostic as the compiler's text, on standard error.
void print_diagnostics(const std::vector<Diagnostic>& diagnostics, const AuthorSources& sources);

// The diagnostics as one JSON array, each with file, line, column, severity,
// code, message and position_m (null where a diagnostic has none).
std::string diagnostics_json(const std::vector<Diagnostic>& diagnostics, const AuthorSources& sources);

// The tool's own word on standard error: "scenario_tool: MESSAGE".
void complain(const std::string& message);

// "2 errors, 1 warning", "no errors, 1 warning".
std::string count_text(const std::vector<Diagnostic>& diagnostics);

// One line after a clean compile: route length, cells, stations, signals, boards, files written.
std::string compile_summary(const Compilation& compilation, size_t files_written, const std::string& folder);

}  // namespace scenario
