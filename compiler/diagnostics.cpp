/*
 * Renders compiler diagnostics as text: ShownSource indexes one source text by the starts of its
 * lines and maps between byte offsets and places, and render_diagnostic uses it to print a header,
 * the source line with a caret under the field, and an optional position note. Places are 1-based
 * lines and columns counted in bytes, and a CR, an LF or a CRLF each end a line. field_range and
 * value_range turn a place into the span of a field or value, which replacing turns into a fix-it
 * quoting the current text. sort_diagnostics orders a list by source file and place before it is
 * printed.
 */
#include "compiler/diagnostics.h"

#include <algorithm>

#include "source/windows1252.h"

namespace scenario {
namespace {

// A source line longer than this is shown as a stretch around the field.
constexpr size_t kShownBytes = 160;
constexpr size_t kShownBefore = 40;  // bytes kept before the field when the line is cut
// The width the line number is right-aligned to in the gutter.
constexpr size_t kGutterDigits = 5;

// One display column a byte: tabs stay (so the caret line can copy them) and
// other control bytes show as "?".
std::string shown_bytes(std::string_view bytes) {
  std::string shown;
  // Control bytes become "?" before the code page conversion, so each byte still takes one column
  // and the caret line stays aligned.
  for (char c : bytes) shown += (static_cast<unsigned char>(c) < 0x20 && c != '\t') ? '?' : c;
  return cp1252_to_utf8(shown);
}

// The blanks under a stretch of the line: tabs where the line has them.
std::string padding_under(std::string_view bytes) {
  std::string pad;
  for (char c : bytes) pad += c == '\t' ? '\t' : ' ';
  return pad;
}

std::string gutter(std::string_view label) {
  // A label wider than five characters gets no padding and pushes the bar to the right.
  std::string text(kGutterDigits > label.size() ? kGutterDigits - label.size() : 0, ' ');
  return text + std::string(label) + " | ";
}

// The field starting at `at`: up to the next comma or the line's end, blanks at its end left out.
size_t field_length(std::string_view line, size_t at) {
  size_t end = line.find(',', at);
  if (end == std::string_view::npos) end = line.size();
  while (end > at && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  // At least 1, so an empty field or a place at the line's end still gets one mark.
  return std::max<size_t>(end - at, 1);
}

void show_line(std::string& out, std::string_view line, int number, int column, const DiagnosticStyle& style) {
  // A column below 1 counts as 1, and one past the end is clamped to the line's length, so the
  // caret may sit just after the last byte.
  size_t at = std::min(static_cast<size_t>(std::max(column, 1) - 1), line.size());
  size_t first = 0;
  std::string lead;
  // Example: a 300-byte line with column 200 gives at 199, above 120, so first is 159 and the
  // shown stretch is bytes 159 to 299, with the caret 40 bytes into it and no tail.
  if (line.size() > kShownBytes && at > kShownBytes - kShownBefore) {
    first = at - kShownBefore;
    lead = "...";
  }
  const std::string_view shown = line.substr(first, kShownBytes);
  const std::string tail = first + shown.size() < line.size() ? "..." : "";
  at -= first;

  out += gutter(std::to_string(number)) + lead + shown_bytes(shown) + tail + "\n";
  // The second bound keeps the marks inside the shown stretch, yet leaves 1 when the caret sits
  // just past its end.
  const size_t underline = std::min(field_length(shown, at), std::max<size_t>(shown.size(), at + 1) - at);
  out += gutter("") + std::string(lead.size(), ' ') + padding_under(shown.substr(0, at)) + std::string(style.caret) +
         "^" + std::string(underline - 1, '~') + std::string(style.reset) + "\n";
}

}  // namespace

ShownSource::ShownSource(std::string_view path, std::string_view text) : path_(path), text_(text) {
  line_starts_.push_back(0);
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\r' && text[at] != '\n') continue;
    // A carriage return and a line feed end one line together.
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    // Example: "a\r\nb\n" gives starts 0, 3 and 5; the last start equals the text's size.
    line_starts_.push_back(at + 1);
  }
}

int ShownSource::line_count() const {
  // A text ending in a line break has a start at its very end that begins no line: "a\nb\n" has
  // starts 0, 2, 4 and counts 2 lines, and an empty text counts 0.
  const bool none_after_the_last_end = line_starts_.back() >= text_.size();
  return static_cast<int>(line_starts_.size()) - (none_after_the_last_end ? 1 : 0);
}

size_t ShownSource::offset_of(SourcePlace place) const {
  if (place.line < 1) return 0;
  // A line past the last start maps to the text's end; a column past its line's end stops at the
  // line break.
  if (static_cast<size_t>(place.line) > line_starts_.size()) return text_.size();
  const size_t start = line_starts_[static_cast<size_t>(place.line) - 1];
  const size_t end = std::min(text_.find_first_of("\r\n", start), text_.size());
  return std::min(start + static_cast<size_t>(std::max(place.column, 1) - 1), end);
}

SourcePlace ShownSource::place_of(size_t offset) const {
  offset = std::min(offset, text_.size());
  // The last line that starts at or before the offset.
  const auto after = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  const auto line = static_cast<size_t>(after - line_starts_.begin());
  return SourcePlace{static_cast<int>(line), static_cast<int>(offset - line_starts_[line - 1]) + 1};
}

SourceRange ShownSource::field_range(SourcePlace start) const {
  const std::optional<std::string_view> shown = line(start.line);
  if (!shown) return {start, start};
  const auto at = static_cast<size_t>(std::max(start.column, 1) - 1);
  if (at >= shown->size()) return {start, start};
  // The end column is exclusive: one past the field's last non-blank byte.
  return {start, SourcePlace{start.line, start.column + static_cast<int>(field_length(*shown, at))}};
}

std::optional<SourceRange> ShownSource::value_range(SourcePlace keyword, int n) const {
  const auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
  const auto is_line_end = [](char c) { return c == '\r' || c == '\n'; };
  // Values after the keyword are counted from 1, and line ends are skipped like blanks, so a
  // record's values may run on over following lines.
  size_t at = offset_of(keyword);
  const auto take_separator = [&] {
    if (at < text_.size() && text_[at] == ',') {
      ++at;
    } else if (at < text_.size() && text_[at] == '\r') {
      ++at;
      if (at < text_.size() && text_[at] == '\n') ++at;
    } else if (at < text_.size() && text_[at] == '\n') {
      ++at;
    }
  };
  // The keyword field runs to a comma or a line end, which it takes.
  while (at < text_.size() && text_[at] != ',' && !is_line_end(text_[at])) ++at;
  take_separator();
  for (int value = 1; value <= n; ++value) {
    while (at < text_.size() && (is_blank(text_[at]) || is_line_end(text_[at]))) ++at;
    if (at >= text_.size()) return std::nullopt;
    const size_t start = at;
    while (at < text_.size() && text_[at] != ',' && !is_blank(text_[at]) && !is_line_end(text_[at])) ++at;
    // Example: for "SPEED, 10 ,20" and n of 2, the keyword runs to the first comma, "10" is value
    // 1, the blank and comma after it are one separator, and "20" is returned.
    if (value == n) return SourceRange{place_of(start), place_of(at)};
    // Blanks with at most one comma or one line end after a number form one separator.
    while (at < text_.size() && is_blank(text_[at])) ++at;
    take_separator();
  }
  return std::nullopt;
}

std::string_view ShownSource::line_end() const {
  const size_t end = text_.find_first_of("\r\n");
  // A text with no line break at all gets "\r\n".
  if (end == std::string_view::npos) return "\r\n";
  if (text_[end] == '\r') return end + 1 < text_.size() && text_[end + 1] == '\n' ? "\r\n" : "\r";
  return "\n";
}

std::optional<std::string_view> ShownSource::line(int number) const {
  if (number < 1 || static_cast<size_t>(number) > line_starts_.size()) return std::nullopt;
  const size_t start = line_starts_[static_cast<size_t>(number) - 1];
  // The start at the end of a text that ends in a line break is not a line.
  if (start >= text_.size()) return std::nullopt;
  const size_t end = text_.find_first_of("\r\n", start);
  // The line is returned without its line break.
  return text_.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::string_view severity_name(Severity severity) { return severity == Severity::error ? "error" : "warning"; }

std::string_view code_name(const Diagnostic& diagnostic) { return reference_of(diagnostic.code_of()).name; }

void sort_diagnostics(std::vector<Diagnostic>& diagnostics) {
  const auto source_rank = [](SourceFile source) {
    switch (source) {
      case SourceFile::line:
        return 0;
      case SourceFile::train:
        return 1;
      case SourceFile::crew:
        return 2;
      case SourceFile::none:
        break;
    }
    return 3;
  };
  // Diagnostics are ordered line source, train, crew, then none; stable sorting keeps the order
  // they were made in for equal places and among those without a range.
  std::stable_sort(diagnostics.begin(), diagnostics.end(), [&](const Diagnostic& a, const Diagnostic& b) {
    const int a_rank = source_rank(a.source);
    const int b_rank = source_rank(b.source);
    if (a_rank != b_rank) return a_rank < b_rank;
    // Within one source, a diagnostic with a range comes before one without.
    if (!a.range || !b.range) return a.range.has_value() && !b.range.has_value();
    const SourcePlace& x = a.range->start;
    const SourcePlace& y = b.range->start;
    return x.line != y.line ? x.line < y.line : x.column < y.column;
  });
}

size_t count_of(const std::vector<Diagnostic>& diagnostics, Severity severity) {
  return static_cast<size_t>(std::count_if(diagnostics.begin(), diagnostics.end(),
                                           [severity](const Diagnostic& d) { return d.severity == severity; }));
}

FixIt replacing(SourceFile source, const ShownSource& shown, const SourceRange& range, const std::string& text) {
  const size_t from = shown.offset_of(range.start);
  // The quoted current text passes through the code page conversion, the same way a shown line
  // does.
  const std::string written = cp1252_to_utf8(shown.text().substr(from, shown.offset_of(range.end) - from));
  return {"replace \"" + written + "\" with \"" + text + "\"", {{source, range, text}}};
}

std::string render_diagnostic(const Diagnostic& diagnostic, const ShownSource& source, const DiagnosticStyle& style) {
  std::string where(source.path());
  const std::optional<SourcePlace> place = diagnostic.place();
  // Without a place the header shows only the path.
  if (place) where += ":" + std::to_string(place->line) + ":" + std::to_string(place->column);
  std::string out = std::string(style.place) + where + ":" + std::string(style.reset) + " ";
  if (diagnostic.severity == Severity::error) {
    out += std::string(style.error) + "error " + std::to_string(number_of(diagnostic.code)) + ":" +
           std::string(style.reset);
  } else {
    out += std::string(style.warning) + "warning:" + std::string(style.reset);
  }
  out += " " + diagnostic.message + "\n";

  if (place) {
    if (const auto line = source.line(place->line)) show_line(out, *line, place->line, place->column, style);
  }
  if (diagnostic.position_m) {
    // Six spaces put the "=" in the column of the gutter's bar; a cell is shown only together with
    // a position.
    out += std::string(kGutterDigits + 1, ' ') + "= at " + std::to_string(*diagnostic.position_m) + " m";
    if (diagnostic.cell) out += ", cell " + std::to_string(*diagnostic.cell);
    out += "\n";
  }
  return out;
}

}  // namespace scenario
