#pragma once

// The two sources with one fix-it's edits made, as an editor makes them.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "compiler/diagnostics.h"
#include "source/windows1252.h"

namespace scenario::testing {

// Each edit's text is stored as Windows-1252, as the sources are.
inline std::pair<std::string, std::string> applied_fix(std::string line, std::string train, const FixIt& fix) {
  std::vector<TextEdit> edits = fix.edits;
  // From the last edit back, so that earlier places stay where they were.
  std::sort(edits.begin(), edits.end(), [](const TextEdit& a, const TextEdit& b) {
    return a.range.start.line != b.range.start.line ? a.range.start.line > b.range.start.line
                                                    : a.range.start.column > b.range.start.column;
  });
  for (const TextEdit& edit : edits) {
    std::string& text = edit.source == SourceFile::line ? line : train;
    const ShownSource shown("", text);
    const size_t from = shown.offset_of(edit.range.start);
    const size_t to = shown.offset_of(edit.range.end);
    text.replace(from, to - from, cp1252(edit.text));
  }
  return {line, train};
}

}  // namespace scenario::testing
