/*
 * Helpers that turn what the source readers and placement find into diagnostics. closest_keyword
 * suggests a near-miss keyword through an edit distance that stops once the limit is out of reach.
 * KeywordFields follows which line holds the current record's keyword and which line has been
 * passed over, so that a line draws at most one of its warnings. RecordChecks warns about
 * positions off the 50 m grid, speeds off the 5 km/h step and records past the line end.
 * SourceChecks builds each Diagnostic, completes it in tell with field ranges, related records and
 * FixIts taken from the text check_text stored for that source, and keeps which record placed each
 * cell so that messages can name it.
 */
#include "compiler/source_checks.h"

#include <algorithm>
#include <utility>

#include "compiler/arithmetic.h"
#include "source/field_reader.h"
#include "source/windows1252.h"

namespace scenario {
namespace {

// Only ASCII letters are lowered; Windows-1252 letters above 0x7F stay as they are.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Edits between two texts, a swap of neighbours counting as one, when they
// are at most `limit`; otherwise limit + 1. Every field an author leaves
// unread is held against every keyword, so a long source with many such
// fields spends its checks here: the rows are kept three at a time and the
// count stops once no later row can come back within the limit.
size_t edit_distance_within(std::string_view a, std::string_view b, size_t limit) {
  // Every distance over the limit comes back as this one value, so callers only compare with <=
  // limit.
  const size_t beyond = limit + 1;
  // Lengths that differ by more than the limit need at least that many insertions or deletions, so
  // no table is built.
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return beyond;
  // Three rows of b.size() + 1 entries: the row two back, the previous row and the row being
  // filled. The swaps at the end of each pass rotate them without copying.
  std::vector<size_t> rows(3 * (b.size() + 1));
  size_t* before_last = rows.data();
  size_t* last = before_last + (b.size() + 1);
  size_t* row = last + (b.size() + 1);
  // Row 0: turning the empty prefix of a into the first j characters of b takes j insertions.
  for (size_t j = 0; j <= b.size(); ++j) last[j] = j;
  // The least of row 0, whose first entry is 0.
  size_t last_least = 0;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    size_t least = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      // Deletion, insertion, or keeping or changing one character.
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
      // A swap of neighbours costs one edit through the row two back, where two changes would cost
      // two. Example: "tiem" against "time" gives 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], before_last[j - 2] + 1);
      }
      least = std::min(least, row[j]);
    }
    // A row only grows from the row before it, or by a swap from the one before that.
    if (least > limit && last_least >= limit) return beyond;
    last_least = least;
    std::swap(before_last, last);
    std::swap(last, row);
  }
  // After the final swap `last` holds the last row, whose end entry is the distance.
  return std::min(last[b.size()], beyond);
}

// How many edits still make a near miss of a keyword of this length.
size_t edits_allowed(size_t length) { return length <= 4 ? 1 : length <= 8 ? 2 : 3; }

// Any other value, such as none, is named as both sources together.
std::string_view source_name(SourceFile source) {
  return source == SourceFile::line ? "line source" : source == SourceFile::train ? "train source" : "sources";
}

// An empty line counts as blank too.
bool is_blank_line(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

// The comparison ignores case. The winner is the candidate with the fewest edits within what its
// own length allows, and on a tie the earlier candidate stays, since only a strictly smaller count
// replaces it. Example: "velocta" against "velocita" is one edit, and its length of 8 allows two.
std::optional<std::string_view> closest_keyword(std::string_view field, std::span<const std::string_view> candidates) {
  // A field far longer than any keyword misspells none of them.
  constexpr size_t kLongestNearMiss = 40;
  const std::string typed = lower_case(field);
  if (typed.empty() || typed.size() > kLongestNearMiss) return std::nullopt;
  std::optional<std::string_view> best;
  size_t best_edits = 0;
  for (const std::string_view candidate : candidates) {
    const std::string wanted = lower_case(candidate);
    // The allowance follows the keyword's length, not the field's.
    const size_t allowed = edits_allowed(wanted.size());
    const size_t edits = edit_distance_within(typed, wanted, allowed);
    if (edits <= allowed && (!best || edits < best_edits)) {
      best = candidate;
      best_edits = edits;
    }
  }
  if (best) return best;
  // One word of a keyword of several words, as a train's braked mass is often written.
  if (typed.size() >= 4) {
    // Reached only when no near miss was found: the first candidate, in list order, that holds a
    // field of four or more characters wins.
    for (const std::string_view candidate : candidates) {
      if (contains(lower_case(candidate), typed)) return candidate;
    }
  }
  return std::nullopt;
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  out += text;
  out += '"';
  return out;
}

std::string lower_case(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), lower);
  return out;
}

// One leading sign, then only digits and dots in any count. A sign on its own, or an empty field,
// is not a number.
bool looks_like_number(std::string_view field) {
  const std::string_view digits =
      !field.empty() && (field.front() == '-' || field.front() == '+') ? field.substr(1) : field;
  return !digits.empty() &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

Said located(std::optional<int32_t> position_m, std::optional<int32_t> cell) {
  Said said;
  said.position_m = position_m;
  said.cell = cell;
  return said;
}

Said rewriting(Rewrite rewrite, std::string hint) {
  Said said;
  said.hint = std::move(hint);
  said.rewrite = std::move(rewrite);
  return said;
}

// Without a near miss the Said is empty, so the warning carries no hint and no FixIt. Field 0
// rewrites the very field the warning points at (see fix_for).
Said did_you_mean(std::string_view field, std::span<const std::string_view> candidates) {
  const auto candidate = closest_keyword(field, candidates);
  if (!candidate) return {};
  Said said;
  said.hint = "did you mean " + quoted(*candidate) + "?";
  said.rewrite = Rewrite{Rewrite::Where::field, 0, {std::string(*candidate)}};
  return said;
}

// below is the multiple of step at or under the value, negatives included: value -30 with step 50
// gives -30 - ((-30 % 50) + 50) % 50 = -30 - 20 = -50, so the two alternatives are -50 and 0, each
// becoming its own FixIt.
Said write_multiple(int field, int32_t value, int32_t step) {
  const int64_t below = int64_t{value} - ((int64_t{value} % step) + step) % step;
  Said said;
  said.hint = "write " + multiples_around(value, step);
  said.rewrite = Rewrite{Rewrite::Where::field, field, {std::to_string(below), std::to_string(below + step)}};
  return said;
}

// The keyword is kept as UTF-8, with its place, for later messages. With `read` set the record's
// values follow, and this line becomes the record line, where any further field in keyword
// position is an extra value. Otherwise the line is passed, and needs_naming stays silent on the
// rest of it.
void KeywordFields::selects(const std::string& field, SourcePlace place, bool read) {
  keyword_ = cp1252_to_utf8(field);
  place_ = place;
  if (looks_like_section_header(field)) {
    shared_.warn(Warning::header_holds_keyword, source_, place,
                 "section header \"" + keyword_ + "\" holds a record's keyword and is read as that record, with the " +
                     "values after it");
  }
  reading_record_ = read;
  if (read) {
    record_line_ = place.line;
  } else {
    passed_line_ = place.line;
  }
}

// True only for a non-empty, non-comment field on a line not yet passed that is neither a section
// header, an extra value of the record on its line, nor a number. The caller must then say the
// field names no keyword. Each of the other cases warns at most once, because warn_and_pass_line
// marks the line as passed.
bool KeywordFields::needs_naming(const std::string& field, SourcePlace place) {
  if (field.empty() || is_comment(field) || place.line == passed_line_) return false;
  const std::string shown = cp1252_to_utf8(field);
  if (looks_like_section_header(field)) {
    // headers_ entries are compared as they stand against the lowered field.
    const bool known = std::any_of(headers_.begin(), headers_.end(),
                                   [&](std::string_view header) { return lower_case(field) == header; });
    if (!known) {
      warn_and_pass_line(Warning::unknown_header,
                         "section header \"" + shown + "\" names no section of the " + std::string(source_name(source_)),
                         place, did_you_mean(field, headers_));
    }
    return false;
  }
  if (place.line == record_line_) {
    warn_and_pass_line(Warning::extra_value,
                       "\"" + shown + "\" is a field too many for the " + keyword_ +
                           " record on this line: it is read where a keyword belongs, and passed over",
                       place);
    return false;
  }
  if (looks_like_number(field)) {
    warn_and_pass_line(Warning::value_without_keyword,
                       "the line begins with the value \"" + shown + "\" where a keyword belongs: it is passed over",
                       place);
    return false;
  }
  return true;
}

// Passing the line keeps its later fields from drawing more warnings in needs_naming.
void KeywordFields::warn_and_pass_line(Warning warning, const std::string& message, SourcePlace place,
                                       const Said& said) {
  shared_.warn(warning, source_, place, message, said);
  passed_line_ = place.line;
}

void KeywordFields::values_read(SourcePlace last_value) {
  if (!reading_record_) return;
  reading_record_ = false;
  if (last_value.line <= place_.line) return;
  Said said;
  said.related.push_back({{source_, last_value}, "the last value the " + keyword_ + " record took"});
  shared_.warn(Warning::short_record, source_, place_,
               "the " + keyword_ + " record has fewer values than it takes: its reading ran on into line " +
                   std::to_string(last_value.line) + " and took fields from there",
               said);
  passed_line_ = last_value.line;
}

std::string metres(int64_t value) { return std::to_string(value) + " m"; }

std::string station_named(int32_t number, const TableRecord& station) {
  return "station " + std::to_string(number) + " " + quoted(cp1252_to_utf8(station.text));
}

// Same arithmetic as write_multiple: 73 with step 5 gives "70 or 75".
std::string multiples_around(int32_t value, int32_t step) {
  const int64_t below = int64_t{value} - ((int64_t{value} % step) + step) % step;
  return std::to_string(below) + " or " + std::to_string(below + step);
}

// Only the first such field before the general header is kept, so general_header_found warns once,
// and at that place.
void RecordChecks::preamble_field(const std::string& field, SourcePlace place) {
  if (record_before_general_ || field.empty() || is_comment(field)) return;
  if (looks_like_section_header(field) || names_line_general_record(field) || names_line_body_record(field) ||
      names_train_record(field)) {
    record_before_general_ = place;
  }
}

void RecordChecks::general_header_found() {
  if (!record_before_general_) return;
  shared_.warn(Warning::text_before_general, source_, record_before_general_,
               "the text before " + quoted(kGeneralHeader) + " is not read");
}

void RecordChecks::warn(Warning warning, const std::string& message, Said said) {
  shared_.warn(warning, source_, fields_.place(), message, said);
}

std::string RecordChecks::record_at(int64_t position) const {
  return "the " + fields_.keyword() + " at " + metres(position);
}

std::string record_at(std::string_view keyword, int64_t position) {
  return "the " + cp1252_to_utf8(keyword) + " at " + metres(position);
}

// Field 1 is the value the off-grid FixIt rewrites. Example: 1230 warns and offers 1200 and 1250.
void RecordChecks::placed_at(int32_t position, int64_t cell) {
  shared_.placed(cell, source_, fields_.place());
  check_off_grid("position", 1, position, position, static_cast<int32_t>(cell));
  check_past_end(position, position, static_cast<int32_t>(cell));
}

void RecordChecks::check_off_grid(const std::string& what, int field, int32_t value, int32_t position,
                                  std::optional<int32_t> cell) {
  if (value % kCellLength == 0) return;
  Said said = write_multiple(field, value, kCellLength);
  said.position_m = position;
  said.cell = cell;
  warn(Warning::off_grid, what + " " + metres(value) + " is not a multiple of 50: the route is kept in cells of 50 m",
       said);
}

void RecordChecks::check_speed_step(int field, int32_t speed, const std::string& keeper, int32_t position,
                                    int32_t cell) {
  if (speed % 5 == 0) return;
  Said said = write_multiple(field, speed, 5);
  said.position_m = position;
  said.cell = cell;
  warn(Warning::speed_step,
       "speed " + std::to_string(speed) + " km/h is not a multiple of 5: " + keeper + " speeds in steps of 5 km/h",
       said);
}

// The line end is the end of the train record in the table at the time of the call. A start past
// it is reported instead of an end past it, never both.
void RecordChecks::check_past_end(int32_t start, int64_t end, std::optional<int32_t> cell) {
  const int32_t line_end = model_.table[kTrainRecord].end;
  const Said at = located(start, cell);
  if (start > line_end) {
    warn(Warning::past_line_end, record_at(start) + " lies past the end of the line at " + metres(line_end), at);
  } else if (end > line_end) {
    warn(Warning::past_line_end,
         record_at(start) + " runs to " + metres(end) + ", past the end of the line at " + metres(line_end), at);
  }
}

std::string line_reference(const RecordRef& record, SourceFile asking) {
  std::string text = "line " + std::to_string(record.place.line);
  if (record.source != asking) text += " of the " + std::string(source_name(record.source));
  return text;
}

// A given place becomes a one-point range, which tell widens to the whole field there.
void SourceChecks::warn(Warning warning, SourceFile source, std::optional<SourcePlace> place,
                        const std::string& message, const Said& said) {
  Diagnostic diagnostic;
  diagnostic.source = source;
  if (place) diagnostic.range = SourceRange{*place, *place};
  diagnostic.severity = Severity::warning;
  diagnostic.warning = warning;
  diagnostic.message = message;
  tell(std::move(diagnostic), said);
}

void SourceChecks::error(BuildErrorCode code, SourceFile source, std::optional<SourcePlace> place,
                         const std::string& detail, const Said& said) {
  Diagnostic diagnostic;
  diagnostic.source = source;
  if (place) diagnostic.range = SourceRange{*place, *place};
  diagnostic.severity = Severity::error;
  diagnostic.code = code;
  // The message is the code's meaning, followed by the detail after a colon when there is one.
  diagnostic.message = build_error_meaning(code);
  if (!detail.empty()) diagnostic.message += ": " + detail;
  tell(std::move(diagnostic), said);
}

// A source with no stored text falls back to one empty text.
const ShownSource& SourceChecks::shown(SourceFile source) const {
  static const ShownSource nothing("", "");
  const auto& text = texts_.at(static_cast<size_t>(source));
  return text ? *text : nothing;
}

// The hint is appended to the message and also kept on its own. Related records get their own
// field ranges, and each rewrite alternative becomes one FixIt unless it yields no edits.
// Diagnostics land in out_ in the order they are told.
void SourceChecks::tell(Diagnostic diagnostic, const Said& said) {
  if (!said.hint.empty()) {
    diagnostic.message += "; " + said.hint;
    diagnostic.hint = said.hint;
  }
  diagnostic.position_m = said.position_m;
  diagnostic.cell = said.cell;
  if (diagnostic.range) diagnostic.range = shown(diagnostic.source).field_range(diagnostic.range->start);
  for (const RelatedRecord& related : said.related) {
    diagnostic.related.push_back(
        {related.record.source, shown(related.record.source).field_range(related.record.place), related.message});
  }
  if (said.rewrite) {
    for (const std::string& alternative : said.rewrite->alternatives) {
      FixIt fix = fix_for(diagnostic, *said.rewrite, alternative);
      if (!fix.edits.empty()) diagnostic.fixes.push_back(std::move(fix));
    }
  }
  out_.push_back(std::move(diagnostic));
}

// Field 0 is the field the diagnostic points at. Any other number counts values from there, and
// when value_range finds none the result has no edits and is dropped by tell.
FixIt SourceChecks::fix_for(const Diagnostic& diagnostic, const Rewrite& rewrite, const std::string& text) const {
  const ShownSource& source = shown(diagnostic.source);
  const SourcePlace at = diagnostic.range ? diagnostic.range->start : SourcePlace{};
  const std::string line_end(source.line_end());
  switch (rewrite.where) {
    case Rewrite::Where::field: {
      const std::optional<SourceRange> range =
          rewrite.field == 0 ? std::optional(source.field_range(at)) : source.value_range(at, rewrite.field);
      if (!range) return {};
      return replacing(diagnostic.source, source, *range, text);
    }
    // The text is inserted as a whole line ahead of the diagnostic's line, with the source's own
    // line ending.
    case Rewrite::Where::line_before: {
      const SourcePlace start{at.line, 1};
      return {"insert the line " + quoted(text), {{diagnostic.source, {start, start}, text + line_end}}};
    }
    // A line ending is added first unless the text already ends with one, which puts its end place
    // in column 1.
    case Rewrite::Where::text_end: {
      const SourcePlace end = source.end_place();
      const bool ends_a_line = end.column == 1;
      return {"add the line " + quoted(text) + " at the end",
              {{diagnostic.source, {end, end}, (ends_a_line ? "" : line_end) + text + line_end}}};
    }
  }
  return {};
}

// The text is stored before any check, so every warning about this source can find its fields. An
// all-blank source is marked empty and warned about once, with no further checks. Otherwise each
// line is checked for UTF-8, and the last non-blank line, trimmed and lowered, must be the end
// header.
void SourceChecks::check_text(SourceFile source, std::string_view text) {
  const ShownSource& shown = texts_.at(static_cast<size_t>(source)).emplace("", text);
  // The lines as the field reader counts them, each with its number.
  std::vector<std::pair<int, std::string_view>> lines;
  for (int number = 1; number <= shown.line_count(); ++number) lines.emplace_back(number, *shown.line(number));
  if (std::all_of(lines.begin(), lines.end(), [](const auto& line) { return is_blank_line(line.second); })) {
    empty_[static_cast<size_t>(source)] = true;
    warn(Warning::empty_source, source, std::nullopt,
         "the " + std::string(source_name(source)) + " is empty: it holds no " + quoted(kGeneralHeader) +
             " and no record");
    return;
  }

  for (const auto& [number, line] : lines) check_utf8_line(source, number, line);

  // This search always finds a line, because the all-blank case returned above.
  const auto last =
      std::find_if(lines.rbegin(), lines.rend(), [](const auto& line) { return !is_blank_line(line.second); });
  const std::string_view last_line = last->second;
  const size_t begins = last_line.find_first_not_of(" \t");
  const size_t ends = last_line.find_last_not_of(" \t");
  // Example: "  abc \t" gives begins 2 and ends 4, so "abc" is compared.
  if (lower_case(last_line.substr(begins, ends - begins + 1)) != kEndHeader) {
    warn(Warning::missing_end_header, source, SourcePlace{last->first, static_cast<int>(begins) + 1},
         "the source does not end with a " + quoted(kEndHeader) +
             " line: end it with one, so that no record is the last field of the file, which is never read as a "
             "record",
         rewriting(Rewrite{Rewrite::Where::text_end, 0, {std::string(kEndHeader)}}));
  }
}

void SourceChecks::check_utf8_line(SourceFile source, int number, std::string_view line) {
  const auto first =
      std::find_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  // Only a line that is valid UTF-8 and holds a byte of 0x80 or above is taken as written in
  // UTF-8.
  if (first == line.end() || !is_valid_utf8(line)) return;
  // The first character written in UTF-8, and what its bytes read as in Windows-1252.
  const auto at = static_cast<size_t>(first - line.begin());
  // Continuation bytes have 10 in their top two bits, so a character runs from its lead byte to
  // the next byte that is not one.
  const auto character_end = [&line](size_t from) {
    size_t end = from + 1;
    while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
    return end;
  };
  const std::string_view character = line.substr(at, character_end(at) - at);
  const auto column = [](size_t offset) { return static_cast<int>(offset) + 1; };
  const SourcePlace place{number, column(at)};
  Diagnostic diagnostic;
  diagnostic.source = source;
  diagnostic.range = SourceRange{place, place};
  diagnostic.severity = Severity::warning;
  Said said;
  if (number == 1 && at == 0 && character == "\xEF\xBB\xBF") {
    diagnostic.warning = Warning::byte_order_mark;
    diagnostic.message = "the file begins with a UTF-8 byte-order mark, read as the text \"" + cp1252_to_utf8(character) + "\"";
    said.hint = "save the file as Windows-1252, without it";
    diagnostic.fixes.push_back({"remove the byte-order mark", {{source, {place, {number, column(3)}}, ""}}});
  } else {
    diagnostic.warning = Warning::utf8_text;
    diagnostic.message = "this line is written in UTF-8, but a source is read as Windows-1252: \"" +
                         std::string(character) + "\" is stored as \"" + cp1252_to_utf8(character) + "\"";
    said.hint = "save the file as Windows-1252";
    // Every character of the line written in UTF-8 becomes the one it stands for, where Windows-1252 has it.
    FixIt fix{"write the line's characters as Windows-1252 ones", {}};
    // Each non-ASCII character gets its own edit over its byte range, and ASCII bytes are stepped
    // over.
    for (size_t from = at; from < line.size();) {
      if (static_cast<unsigned char>(line[from]) < 0x80) {
        ++from;
        continue;
      }
      const size_t end = character_end(from);
      // If any character has no Windows-1252 form, the warning goes out without this FixIt.
      if (!utf8_to_cp1252(line.substr(from, end - from))) return tell(std::move(diagnostic), said);
      fix.edits.push_back({source, {{number, column(from)}, {number, column(end)}}, std::string(line.substr(from, end - from))});
      from = end;
    }
    diagnostic.fixes.push_back(std::move(fix));
  }
  tell(std::move(diagnostic), said);
}

void SourceChecks::train_source_not_read(const BuildError& error) {
  Said said;
  if (error.source == SourceFile::line) {
    // The link back is given only when the stopping error lies in the line source.
    said.related.push_back({{SourceFile::line, error.place}, "the line source's error " + std::to_string(error.number())});
  }
  warn(Warning::train_source_not_read, SourceFile::train, std::nullopt,
       "the train source is not read: the line source stopped the reading with error " + std::to_string(error.number()),
       said);
}

// A later record placing the same cell replaces the earlier entry.
void SourceChecks::placed(int64_t cell, SourceFile source, SourcePlace place) { placed_[cell] = {source, place}; }

std::optional<RecordRef> SourceChecks::placed_by(int64_t cell) const {
  const auto found = placed_.find(cell);
  if (found == placed_.end()) return std::nullopt;
  return found->second;
}

std::string SourceChecks::holder_of(const RouteModel& model, int64_t cell, SourceFile asking) const {
  std::string text(marker_name(model.cells.at(static_cast<size_t>(cell)).marker, MarkerWording::in_sentence));
  if (const auto record = placed_by(cell)) text += " (" + line_reference(*record, asking) + ")";
  return text;
}

}  // namespace scenario
