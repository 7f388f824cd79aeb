/*
 * Reads a crew sheet, a Windows-1252 text of keyword-led lines, into a CrewSheet and a list of
 * notices. CrewReader first scans the whole text for emptiness and UTF-8 lines, then skips to
 * "[generale]", then reads one field at a time. A keyword from kKeywords decides which numbers and
 * texts follow on its line, "[note]" switches to taking whole lines as notes, and "[fine]" stops
 * reading. Other headers only pass their line, so any keyword is taken in any section. A failing
 * record is dropped with an error; surplus, cut or stray text gives warnings.
 */
#include "documents/crew_sheet.h"

#include <algorithm>
#include <array>
#include <utility>

#include "documents/page_text.h"
#include "source/field_reader.h"
#include "source/text_writer.h"
#include "source/windows1252.h"

namespace scenario {
namespace {

constexpr std::string_view kGeneral = "[generale]";
constexpr std::string_view kNotes = "[note]";
constexpr std::string_view kEnd = "[fine]";
// Compared with lower_trimmed fields, so a header matches in any ASCII case and with blanks around
// it.
constexpr std::string_view kHeaders[] = {kGeneral, "[orario]", "[rallentamenti]", kNotes, kEnd};

// How a value must be written to stand in its cell.
enum class Form : uint8_t {
  text,   // any text, cut to the cell's width
  time,   // hour, point, minutes: "13.15"
  speed,  // the digits of a speed in km/h
  km,     // kilometres, point, three decimals: "137.314"
};

enum class Shape : uint8_t {
  header_text,    // a text for a header box
  sheets,         // a number
  point,          // position, name
  row_text,       // position, text
  row_track,      // position, column, text
  row_flag,       // position
  slowdown_text,  // slowdown number, text
};

struct Keyword {
  std::string_view keyword;
  Shape shape;
  std::string_view takes;  // what its values are, for a record that lacks them
  // Characters kept for a text-form value, or the most digits a speed may have. Time and km values
  // check their own length and are never cut to this width.
  size_t width = 0;
  Form form = Form::text;
  // Used only by header_text keywords: the CrewSheet member the text replaces, so a later record
  // of the same keyword wins.
  std::string CrewSheet::*header = nullptr;
  RowValue row = RowValue::name;
  SlowdownValue slowdown = SlowdownValue::stations;
};

constexpr std::string_view kTakesText = "a text";
constexpr std::string_view kTakesRowText = "the row's position in metres and a text";
constexpr std::string_view kTakesSlowdownText = "the slowdown's number and a text";

// Matched exactly against the lowered, trimmed field. The order here is also the order of the
// candidates offered for an unknown keyword.
const Keyword kKeywords[] = {
    {"regione", Shape::header_text, kTakesText, 14, Form::text, &CrewSheet::region},
    {"validita", Shape::header_text, kTakesText, 13, Form::text, &CrewSheet::validity},
    {"schede", Shape::sheets, "the number of the card's sheets in all"},
    {"sigla composizione", Shape::header_text, kTakesText, 16, Form::text, &CrewSheet::composition},
    {"termine scheda", Shape::header_text, kTakesText, 18, Form::text, &CrewSheet::card_end},
    {"integrazione sigla", Shape::header_text, kTakesText, 11, Form::text, &CrewSheet::attached_name},
    {"integrazione codice", Shape::header_text, kTakesText, 4, Form::text, &CrewSheet::attached_code},
    {"classificazione", Shape::header_text, kTakesText, 13, Form::text, &CrewSheet::classification},
    {"massa bloccata", Shape::header_text, kTakesText, 13, Form::text, &CrewSheet::braked_mass},
    {"punto", Shape::point, "a position in metres and a name", kPointNameWidth},
    {"nome", Shape::row_text, kTakesRowText, kPointNameWidth, Form::text, nullptr, RowValue::name},
    {"progressiva", Shape::row_text, kTakesRowText, 7, Form::km, nullptr, RowValue::km},
    {"binario", Shape::row_track, "the row's position in metres, a card column from 23 to 27 and a text", 5, Form::text,
     nullptr, RowValue::track},
    {"velocita massima", Shape::row_text, kTakesRowText, 4, Form::speed, nullptr, RowValue::max_speed},
    {"velocita marcia", Shape::row_text, kTakesRowText, 4, Form::speed, nullptr, RowValue::running_speed},
    {"arrivo", Shape::row_text, kTakesRowText, 5, Form::time, nullptr, RowValue::arrival},
    {"partenza", Shape::row_text, kTakesRowText, 5, Form::time, nullptr, RowValue::departure},
    {"transito", Shape::row_text, kTakesRowText, 5, Form::time, nullptr, RowValue::passing},
    {"recupero", Shape::row_text, kTakesRowText, 3, Form::text, nullptr, RowValue::margin},
    {"simbolo", Shape::row_text, kTakesRowText, 19, Form::text, nullptr, RowValue::symbol},
    {"spazio finale", Shape::row_flag, "the row's position in metres", 0, Form::text, nullptr, RowValue::closing_blank},
    {"stazioni", Shape::slowdown_text, kTakesSlowdownText, 28, Form::text, nullptr, RowValue::name,
     SlowdownValue::stations},
    {"cippo", Shape::slowdown_text, kTakesSlowdownText, 10, Form::text, nullptr, RowValue::name, SlowdownValue::post},
    {"velocita", Shape::slowdown_text, kTakesSlowdownText, 7, Form::text, nullptr, RowValue::name,
     SlowdownValue::speed},
    {"lunghezza", Shape::slowdown_text, kTakesSlowdownText, 7, Form::text, nullptr, RowValue::name,
     SlowdownValue::length},
    {"prescrizioni", Shape::slowdown_text, kTakesSlowdownText, 12, Form::text, nullptr, RowValue::name,
     SlowdownValue::prescriptions},
};

// Built once from kKeywords so that an unknown-keyword notice can offer every keyword as a
// candidate.
const std::array<std::string_view, std::size(kKeywords)> kKeywordNames = [] {
  std::array<std::string_view, std::size(kKeywords)> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kKeywords[i].keyword;
  return names;
}();

// ASCII only: the bytes of accented Windows-1252 letters pass unchanged, so a keyword typed with
// an accent never matches its plain form.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string lower_trimmed(std::string_view text) {
  // Trims blanks and tabs only. An all-blank field gives an empty string, which matches no keyword
  // and no header.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  std::string out(text.substr(first, last - first + 1));
  std::transform(out.begin(), out.end(), out.begin(), lower);
  return out;
}

bool is_blank_line(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

bool is_header(std::string_view field) {
  return std::find(std::begin(kHeaders), std::end(kHeaders), lower_trimmed(field)) != std::end(kHeaders);
}

// A keyword of the sheet, or a field in brackets.
bool looks_like_record(std::string_view field) {
  // A '[' and a ']' anywhere, in either order, are enough to count.
  const std::string name = lower_trimmed(field);
  return (field.find('[') != std::string_view::npos && field.find(']') != std::string_view::npos) ||
         std::any_of(std::begin(kKeywords), std::end(kKeywords), [&](const Keyword& k) { return k.keyword == name; });
}

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "13.15" or "9.05" as the card writes it, right-aligned in five characters.
std::optional<std::string> card_time(std::string_view text) {
  const size_t point = text.find('.');
  // The point must follow one or two hour digits and have exactly two minute digits after it.
  // "9.05" and "13.15" pass, while "9.5", ".15" and "123.15" do not. Each part is at most two
  // digits, so stoi cannot overflow.
  if (point == std::string_view::npos || point == 0 || point > 2 || text.size() != point + 3) return std::nullopt;
  const std::string_view hour = text.substr(0, point);
  const std::string_view minute = text.substr(point + 1);
  if (!all_digits(hour) || !all_digits(minute)) return std::nullopt;
  const int h = std::stoi(std::string(hour));
  const int m = std::stoi(std::string(minute));
  // "24.00" and "13.60" are refused, while "07.30" is read as hour 7.
  if (h > 23 || m > 59) return std::nullopt;
  return clock_text(h, m);
}

// Kilometres, a point and three decimals, with a minus before a reading below 0.
bool is_km_reading(std::string_view text) {
  // The 7-character limit counts the minus sign. "137.314" and "-12.500" pass, but "-137.314" and
  // "1137.314" do not. An empty integer part, as in ".314", fails all_digits.
  const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
  const size_t point = digits.find('.');
  return text.size() <= 7 && point != std::string_view::npos && all_digits(digits.substr(0, point)) &&
         digits.size() == point + 4 && all_digits(digits.substr(point + 1));
}

// The record lacks values on its line.
struct ShortRecord {};

// A value that is there but cannot stand in its cell.
struct BadValue {
  SourcePlace place;
  std::string why;  // UTF-8
};

class CrewReader {
 public:
  explicit CrewReader(std::string_view text) : text_(text), in_(text) {}

  // check_text must run before any field is read, since it alone sets empty_ and the last line
  // that the missing-"[fine]" warning points at.
  CrewSheetReading run() {
    check_text();
    if (empty_) return std::move(out_);
    read_to_general_section();
    while (!finished_ && !in_.exhausted()) read_field();
    // Only a sheet that reached "[generale]" is told of a missing "[fine]"; a sheet without it
    // already has the no-general notice.
    if (!ended_ && found_general_) {
      warn(NoticeKind::missing_end_header, last_line_place(), "the crew sheet does not end with a \"[fine]\" line: end it with one");
    }
    return std::move(out_);
  }

 private:
  void read_to_general_section() {
    // Only the first record-like field before "[generale]" is kept, so this warning is given once,
    // at that field.
    std::optional<SourcePlace> preamble;
    while (!in_.exhausted()) {
      const std::string field = in_.read_keyword();
      if (lower_trimmed(field) == kGeneral) {
        found_general_ = true;
        if (preamble) warn(NoticeKind::text_before_general, *preamble, "the text before \"[generale]\" is not read");
        return;
      }
      // A title there is harmless; a record or a header is told.
      if (!preamble && looks_like_record(field)) preamble = in_.last_field_place();
    }
    // Reached when the text runs out. Setting finished_ keeps run from reading any field.
    warn(NoticeKind::no_general_header, std::nullopt, "the crew sheet has no \"[generale]\": nothing in it is read");
    finished_ = true;
  }

  void read_field() {
    const std::string field = in_.read_keyword();
    const SourcePlace place = in_.last_field_place();
    // A field with no text is passed over without a notice.
    if (field.empty()) return;
    // A comment runs to the end of its line.
    if (is_comment(field)) {
      // When the comment was itself the last field of its line, the next line is not swallowed.
      if (!in_.last_read_ended_line()) in_.read_rest_of_line();
      return;
    }
    const std::string name = lower_trimmed(field);
    if (name == kEnd) {
      end_reading();
      return;
    }
    if (name == kNotes) {
      read_notes();
      return;
    }
    // Headers other than "[note]" and "[fine]" do not change how later records are read; only text
    // after them on their line is warned of.
    if (is_header(field)) {
      pass_rest_of_line("the section header \"" + text_of_cp1252(field) + "\"");
      return;
    }
    const auto keyword =
        std::find_if(std::begin(kKeywords), std::end(kKeywords), [&](const Keyword& k) { return k.keyword == name; });
    if (keyword == std::end(kKeywords)) {
      // A bracketed name is taken as a mistyped header and offered the headers; any other name is
      // offered the keywords. Either way, the rest of the line is skipped with no extra-value
      // warning.
      const bool header_like = field.find('[') != std::string::npos && field.find(']') != std::string::npos;
      DocumentNotice notice;
      notice.place = place;
      notice.unknown = field;
      if (header_like) {
        notice.message = "section header \"" + text_of_cp1252(field) + "\" names no section of the crew sheet";
        notice.candidates = kHeaders;
        notice.kind = NoticeKind::unknown_header;
      } else {
        notice.message = "unknown keyword \"" + text_of_cp1252(field) + "\": the line is passed over";
        notice.candidates = kKeywordNames;
        notice.kind = NoticeKind::unknown_keyword;
      }
      out_.notices.push_back(std::move(notice));
      if (!in_.last_read_ended_line()) in_.read_rest_of_line();
      return;
    }
    read_record(*keyword, place);
  }

  // Every value is read before anything is stored, so a record that throws part way leaves the
  // sheet unchanged. Points, rows and slowdowns are appended, duplicates included.
  void read_record(const Keyword& keyword, SourcePlace place) {
    try {
      switch (keyword.shape) {
        case Shape::header_text:
          out_.sheet.*keyword.header = text_value(keyword);
          break;
        case Shape::sheets: {
          const int32_t sheets = number();
          // A count of 0 or less is a BadValue error, and any earlier count stays.
          if (sheets < 1) fail(in_.last_field_place(), "the card has 1 sheet or more, not " + std::to_string(sheets));
          out_.sheet.sheets = sheets;
          break;
        }
        case Shape::point: {
          const int32_t position = number();
          std::string name = text_value(keyword);
          out_.sheet.points.push_back({position, std::move(name), place});
          break;
        }
        case Shape::row_text: {
          const int32_t position = number();
          std::string text = text_value(keyword);
          out_.sheet.rows.push_back({position, keyword.row, std::move(text), 0, place});
          break;
        }
        case Shape::row_track: {
          const int32_t position = number();
          const int32_t column = number();
          const SourcePlace column_place = in_.last_field_place();
          std::string text = text_value(keyword);
          // Counted after text_value has cut the text to 5 characters; int64 keeps column plus
          // length from overflowing. With the last column at 27, as the message says, "|-|" from
          // column 25 ends at 27 and passes, while "|-|-" ends at 28 and is refused. An empty text
          // ends before its column, so it passes any column in range.
          const int64_t last = int64_t{column} + static_cast<int64_t>(character_count(text)) - 1;
          if (column < kTrackFirstColumn || column > kTrackLastColumn || last > kTrackLastColumn) {
            fail(column_place, "the track diagram fills card columns 23 to 27: \"" + text + "\" from column " +
                                   std::to_string(column) + " does not stay within them");
          }
          out_.sheet.rows.push_back({position, keyword.row, std::move(text), column, place});
          break;
        }
        case Shape::row_flag: {
          const int32_t position = number();
          out_.sheet.rows.push_back({position, keyword.row, "", 0, place});
          break;
        }
        case Shape::slowdown_text: {
          const int32_t slowdown = number();
          // Only the lower bound is checked here; a number past the train's slowdowns is not
          // refused while reading.
          if (slowdown < 1) {
            fail(in_.last_field_place(),
                 "slowdowns are numbered from 1 in the order of the train source's rows, "
                 "so " +
                     std::to_string(slowdown) + " names none");
          }
          std::string text = text_value(keyword);
          out_.sheet.slowdowns.push_back({slowdown, keyword.slowdown, std::move(text), place});
          break;
        }
      }
    } catch (const ShortRecord&) {
      // The line had already ended, so there is nothing left of it to skip.
      error(place, "the " + std::string(keyword.keyword) + " record lacks values on its line: it takes " +
                       std::string(keyword.takes));
      return;
    } catch (const InputError& failure) {
      // The failure quotes the sheet's own bytes.
      error(failure.place().value_or(place), text_of_cp1252(failure.what()));
      if (!in_.last_read_ended_line()) in_.read_rest_of_line();
      return;
    } catch (const BadValue& bad) {
      error(bad.place, bad.why);
      if (!in_.last_read_ended_line()) in_.read_rest_of_line();
      return;
    }
    // Reached only when the record was stored; any text left on its line is warned of once.
    pass_rest_of_line("the " + std::string(keyword.keyword) + " record");
  }

  // The rest of a line after all that `what` takes: told once, if there is anything.
  void pass_rest_of_line(const std::string& what) {
    // Nothing to pass when the last field closed its line.
    if (in_.last_read_ended_line()) return;
    const std::string_view rest = in_.read_rest_of_line();
    const size_t first = rest.find_first_not_of(" \t");
    if (first == std::string_view::npos) return;
    SourcePlace at = in_.last_field_place();
    // Moves from where the rest of the line begins to its first non-blank character.
    at.column += static_cast<int>(first);
    const std::string shown = text_of_cp1252(trimmed(rest));
    warn(NoticeKind::extra_value, at, "\"" + shown + "\" is more than " + what + " takes on its line: it is passed over");
  }

  void read_notes() {
    pass_rest_of_line("the \"[note]\" header");
    // A second "[note]" section appends to the same list. A section with no lines still leaves an
    // empty list, unlike a sheet with no "[note]" at all.
    std::vector<std::string>& notes = out_.sheet.notes ? *out_.sheet.notes : out_.sheet.notes.emplace();
    while (!in_.exhausted()) {
      const std::string_view line = in_.read_rest_of_line();
      const SourcePlace place = in_.last_field_place();
      // Only a line that is a header as a whole ends the notes. "[fine]" stops reading, any other
      // header hands back to read_field, and a repeated "[note]" is dropped while the notes go on.
      if (is_header(line)) {
        const std::string name = lower_trimmed(line);
        if (name == kEnd) {
          end_reading();
          return;
        }
        if (name != kNotes) return;
        continue;
      }
      // Compared with the raw line, so the sentinel with blanks around it is kept as a note.
      if (line == kEndOfFileSentinel) {
        warn(NoticeKind::notes_line_dropped, place, "a notes line that reads \"" + std::string(kEndOfFileSentinel) +
                        "\" would end the notes there, as the end of a scenario text file: it is left out");
        continue;
      }
      // Blank lines are kept as notes too.
      notes.push_back(text_of_cp1252(line, /*blank_controls=*/false));
    }
  }

  void end_reading() {
    ended_ = true;
    finished_ = true;
    // Text after "[fine]" on its own line is dropped without a notice.
    if (!in_.last_read_ended_line()) in_.read_rest_of_line();
    // Only the first non-blank line after "[fine]" is told, at its first non-blank column counted
    // from 1.
    while (!in_.exhausted()) {
      const std::string_view line = in_.read_rest_of_line();
      if (!is_blank_line(line)) {
        SourcePlace at = in_.last_field_place();
        at.column = static_cast<int>(line.find_first_not_of(" \t")) + 1;
        warn(NoticeKind::text_after_end, at, "the text after \"[fine]\" is not read");
        return;
      }
    }
  }

  int32_t number() {
    // A line that ends before a needed number throws ShortRecord, which read_record turns into an
    // error saying what the keyword takes.
    if (in_.last_read_ended_line()) throw ShortRecord{};
    return in_.read_i32();
  }

  // The record's text, in the form its cell asks for; a text wider than the
  // cell is cut, and the author told.
  std::string text_value(const Keyword& keyword) {
    const std::string raw = in_.read_text_on_line();
    const SourcePlace at = in_.last_field_place();
    std::string text = text_of_cp1252(raw);
    switch (keyword.form) {
      case Form::time:
        // An empty time, speed or km value is accepted and stored empty. Because fail never
        // returns, no case falls through into the next.
        if (text.empty()) return text;
        if (const auto time = card_time(text)) return *time;
        fail(at, "\"" + text + "\" is not a time as the card writes it: hour, point and minutes, as \"13.15\"");
      case Form::speed:
        // At most width digits, which is 4 for the speeds: "1200" passes, while "12000" and "80
        // km/h" do not.
        if (text.empty() || (all_digits(text) && text.size() <= keyword.width)) return text;
        fail(at, "\"" + text + "\" is not a speed as the card writes it: the digits of the km/h, as \"80\"");
      case Form::km:
        if (text.empty() || is_km_reading(text)) return text;
        fail(at, "\"" + text +
                     "\" is not a kilometre reading as the card writes it: kilometres, a point and three decimals, "
                     "at most 7 characters, as \"137.314\"");
      case Form::text:
        break;
    }
    // Only text-form values reach this check, counted in characters of the converted text. The
    // warning quotes both the whole text and the cut one.
    if (character_count(text) > keyword.width) {
      const std::string cut = cut_to(text, keyword.width);
      warn(NoticeKind::value_too_wide, at, "\"" + text + "\" is wider than the " + std::to_string(keyword.width) +
                   " characters its cell holds: it is cut to \"" + cut + "\"");
      text = cut;
    }
    return text;
  }

  [[noreturn]] static void fail(SourcePlace at, std::string why) { throw BadValue{at, std::move(why)}; }

  // The sheet as a whole: an empty sheet, lines written in UTF-8.
  void check_text() {
    // Runs on the raw text, apart from the field reader, counting lines from 1. Lines end at
    // "\r\n", at a lone "\r" or at "\n", and a final line break adds no empty line.
    std::string_view rest = text_;
    int number = 0;
    bool any = false;
    while (!rest.empty()) {
      ++number;
      size_t end = rest.find_first_of("\r\n");
      const std::string_view line = rest.substr(0, end);
      if (end == std::string_view::npos) {
        rest = {};
      } else {
        // "\r\n" is skipped as one break of two bytes; a "\r" with nothing after it is skipped as
        // one byte.
        end += rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n' ? size_t{2} : size_t{1};
        rest.remove_prefix(end);
      }
      if (!is_blank_line(line)) {
        any = true;
        last_line_ = number;
        last_line_column_ = static_cast<int>(line.find_first_not_of(" \t")) + 1;
      }
      check_encoding(line, number);
    }
    // A text that is empty, or holds only blanks and tabs, is empty; run then returns with this
    // single notice.
    if (!any) {
      empty_ = true;
      warn(NoticeKind::empty_sheet, std::nullopt, "the crew sheet is empty: it holds no \"[generale]\" and no record");
    }
  }

  void check_encoding(std::string_view line, int number) {
    const auto first =
        std::find_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // A line with no byte of 0x80 or more, or one that is not valid UTF-8 as a whole, is taken as
    // Windows-1252 with no notice. Otherwise the first such character is quoted, so each line
    // gives one notice at most.
    if (first == line.end() || !is_valid_utf8(line)) return;
    const auto at = static_cast<size_t>(first - line.begin());
    size_t end = at + 1;
    while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
    const std::string_view character = line.substr(at, end - at);
    const bool byte_order_mark = number == 1 && at == 0 && character == "\xEF\xBB\xBF";
    warn(byte_order_mark ? NoticeKind::byte_order_mark : NoticeKind::utf8_text, SourcePlace{number, static_cast<int>(at) + 1},
         byte_order_mark
             ? "the file begins with a UTF-8 byte-order mark, read as the text \"" + cp1252_to_utf8(character) +
                   "\"; save the file as Windows-1252, without it"
             : "this line is written in UTF-8, but a crew sheet is read as Windows-1252: \"" + std::string(character) +
                   "\" is stored as \"" + cp1252_to_utf8(character) + "\"; save the file as Windows-1252");
  }

  SourcePlace last_line_place() const { return {last_line_, last_line_column_}; }

  static std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    return first == std::string_view::npos ? std::string_view{} : text.substr(first, last - first + 1);
  }

  void warn(NoticeKind kind, std::optional<SourcePlace> place, std::string message) {
    // Warnings keep their own kind; every error has kind unreadable and makes has_errors true.
    out_.notices.push_back({false, place, std::move(message), {}, {}, kind});
  }
  void error(std::optional<SourcePlace> place, std::string message) {
    out_.notices.push_back({true, place, std::move(message), {}, {}, NoticeKind::unreadable});
  }

  std::string_view text_;
  FieldReader in_;
  CrewSheetReading out_;
  // Set by check_text when no line has text; run then reads nothing more.
  bool empty_ = false;
  bool found_general_ = false;
  bool ended_ = false;     // "[fine]" was read
  bool finished_ = false;  // nothing more is read
  int last_line_ = 1;      // the last line that is not blank, and where its text begins
  int last_line_column_ = 1;
};

}  // namespace

bool CrewSheetReading::has_errors() const {
  // Warnings alone never count; only a notice flagged as an error does.
  return std::any_of(notices.begin(), notices.end(), [](const DocumentNotice& n) { return n.error; });
}

// A fresh reader for each call, so no state carries over from one sheet to the next.
CrewSheetReading read_crew_sheet(std::string_view text) { return CrewReader(text).run(); }

// Both spans view static arrays, so they stay valid for the whole run of the program.
std::span<const std::string_view> crew_sheet_keywords() { return kKeywordNames; }
std::span<const std::string_view> crew_sheet_headers() { return kHeaders; }

}  // namespace scenario
