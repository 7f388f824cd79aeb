#pragma once

// `scenario_tool documents`: the three crew documents of an author's
// scenario (train card, slowdown order, notes) from its line and train
// sources and, when given, its crew sheet; the same code writes the builder's.

#include <optional>
#include <string>
#include <vector>

#include "compiler/compile.h"
#include "compiler/diagnostics.h"
#include "documents/crew_documents.h"
#include "tools/tool_command.h"

namespace scenario {

// documents' exit statuses; a call it cannot carry out writes nothing either.
inline constexpr int kDocumentsWritten = 0;
inline constexpr int kDocumentsCannotRun = 1;   // a file could not be read or written, a name is unusable
inline constexpr int kDocumentsNotWritten = 2;  // the sources hold a build error or the crew sheet an error

struct DocumentsRequest {
  std::string line_source;
  std::string train_source;
  std::string crew_sheet;     // none when empty
  std::string scenario_name;  // UTF-8, as typed
  std::string train_number;   // UTF-8, as typed
  std::string output_folder;
  bool json = false;  // the diagnostics as one JSON array on standard output
};

// Writes the three documents into the output folder, replaced together, when
// neither the sources nor the crew sheet hold an error; tells every
// diagnostic of the three first.
int run_documents(const DocumentsRequest& request);

// Adds the subcommand; running it sets `status`.
ToolCommand add_documents_command(CLI::App& app, int& status);

// The crew documents of a compiled scenario, with what the author is told of
// the crew sheet (`crew_text`: none for a scenario without one) and of what
// the papers cannot show, added to `diagnostics` as the crew sheet's or the
// tool's own. None when the crew sheet holds an error.
std::optional<CrewDocuments> crew_documents_told(const Compilation& compilation, const Identity& identity,
                                                 const std::optional<std::string>& crew_text,
                                                 std::vector<Diagnostic>& diagnostics);

}  // namespace scenario
