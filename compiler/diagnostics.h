#pragma once

// What an author is told about the sources: every build error at the record
// that caused it, and warnings for what the format asks but the compile does
// not check. Diagnostics never change the compiled route or its build error
// record; they only describe them. Every output (the text on standard error,
// JSON, SARIF, an editor's language server) shows this one model.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/build_errors.h"
#include "compiler/diagnostic_codes.h"

namespace scenario {

enum class Severity : uint8_t { error, warning };

std::string_view severity_name(Severity severity);  // "error", "warning"

// A stretch of a source, from `start` up to `end`, the place just after its
// last character (1-based lines and columns, a column a byte).
struct SourceRange {
  SourcePlace start;
  SourcePlace end;

  bool operator==(const SourceRange&) const = default;
};

// Another place a diagnostic concerns: the record that holds a taken cell,
// the record an out-of-order one follows.
struct RelatedPlace {
  SourceFile source = SourceFile::none;
  SourceRange range;
  std::string message;  // UTF-8

  bool operator==(const RelatedPlace&) const = default;
};

// The text in `range` of a source replaced by `text` (UTF-8; the source stores it as Windows-1252).
struct TextEdit {
  SourceFile source = SourceFile::none;
  SourceRange range;
  std::string text;

  bool operator==(const TextEdit&) const = default;
};

// One way to make a diagnostic go away; a diagnostic may offer several.
struct FixIt {
  std::string title;  // "write 1000"
  std::vector<TextEdit> edits;

  bool operator==(const FixIt&) const = default;
};

struct Diagnostic {
  SourceFile source = SourceFile::none;
  std::optional<SourceRange> range;  // the field it is about; none for a whole source
  Severity severity = Severity::warning;
  BuildErrorCode code = BuildErrorCode::none;  // the build error an error stands for
  Warning warning = Warning::none;             // what a warning is about
  std::string message;                         // UTF-8; an error's begins with the meaning of its number
  std::optional<int32_t> position_m;           // where on the route the record lands
  std::optional<int32_t> cell;                 // the cell it lands in
  std::string hint;                            // what to write instead, also the message's last clause
  std::vector<RelatedPlace> related;
  std::vector<FixIt> fixes;  // alternatives

  std::optional<SourcePlace> place() const { return range ? std::optional(range->start) : std::nullopt; }
  DiagnosticCode code_of() const { return {code, warning}; }
  bool operator==(const Diagnostic&) const = default;
};

size_t count_of(const std::vector<Diagnostic>& diagnostics, Severity severity);

// The code as tools name it: the build error's number, or the warning's name.
std::string_view code_name(const Diagnostic& diagnostic);

// In the order an author reads them: the line source, the train source, the
// crew sheet, then what names no source; within a source by place, whole-source
// diagnostics after the others; diagnostics at one place as they were told.
void sort_diagnostics(std::vector<Diagnostic>& diagnostics);

// A source as the author knows it: the path they gave and the bytes read from
// it. Where each line starts is found once, so a source with thousands of
// diagnostics is shown in time proportional to what is printed.
class ShownSource {
 public:
  ShownSource(std::string_view path, std::string_view text);  // text: Windows-1252

  std::string_view path() const { return path_; }
  std::string_view text() const { return text_; }
  // The bytes of line `number` (1-based) without its line end; none past the last line.
  std::optional<std::string_view> line(int number) const;
  // Lines 1 to line_count() have bytes; a line end as the text's last bytes begins none.
  int line_count() const;

  // Where a place lies in the text, and back; a place past a line's end or
  // past the last line is clamped to the text.
  size_t offset_of(SourcePlace place) const;
  SourcePlace place_of(size_t offset) const;
  // The field that begins at `start`, as the caret line shows it: up to the
  // next comma or line end, blanks at its end left out, at least one column.
  SourceRange field_range(SourcePlace start) const;
  // The n-th value (from 1) after the keyword field that begins at
  // `keyword`, found as the field reader reads numbers; none when the text
  // ends before it. An empty value is an empty range where it would stand.
  std::optional<SourceRange> value_range(SourcePlace keyword, int n) const;
  // Just after the last byte.
  SourcePlace end_place() const { return place_of(text_.size()); }
  // The line end the text uses first, "\r\n" when it has none.
  std::string_view line_end() const;

 private:
  std::string_view path_;
  std::string_view text_;
  std::vector<size_t> line_starts_;
};

// The fix-it that writes `text` in place of what `range` of `source` holds:
// "replace "pendeza" with "pendenza"".
FixIt replacing(SourceFile source, const ShownSource& shown, const SourceRange& range, const std::string& text);

// Escape texts around the parts of a diagnostic; all empty for plain text.
struct DiagnosticStyle {
  std::string_view place;
  std::string_view error;
  std::string_view warning;
  std::string_view caret;
  std::string_view reset;
};

// "PATH:LINE:COL: error N: MESSAGE" (or "warning: MESSAGE"), then the source
// line with a caret under the field, then "= at P m, cell C" when the record
// lands on the route. Every line ends with "\n".
std::string render_diagnostic(const Diagnostic& diagnostic, const ShownSource& source,
                              const DiagnosticStyle& style = {});

}  // namespace scenario
