/*
 * Builds the small UTF-8 pieces the crew pages are made of: recased names, clock times, kilometre
 * readings and fixed-width cells. Case changes walk the bytes directly, handling ASCII and the
 * two-byte accented letters. Width helpers count characters by skipping UTF-8 continuation bytes,
 * so cells line up by characters, not bytes. fits_a_text_file checks a document's line count
 * against the LineBuffer capacity. text_of_cp1252 brings source bytes into UTF-8.
 */
#include "documents/page_text.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "source/text_writer.h"
#include "source/windows1252.h"

namespace scenario {
namespace {

// Only ASCII letters change here; bytes from 0x80 up pass through unchanged and are handled by
// recased.
char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr std::string_view kCentralLong = " C.le";
constexpr std::string_view kCentralShort = " C.";

// The accented letters of Windows-1252 that have both cases (U+00C0 to U+00FE
// but the signs × and ÷, ß and ÿ) are two UTF-8 bytes, 0xC3 then a byte whose
// 0x20 bit is the case.
bool is_cased_accent(unsigned char second) {
  // Clearing bit 0x20 maps a lower-case second byte onto its capital, so one test excludes both
  // the signs; the 0xBE upper bound leaves ÿ out.
  const auto upper = static_cast<unsigned char>(second & 0xDFu);
  return second >= 0x80 && second <= 0xBE && upper != 0x97 && second != 0x9F;
}

// Every letter, plain or accented, in the case that `lower_here` chooses from
// the character before it.
template <typename Choose>
std::string recased(std::string_view text, Choose lower_here) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    // The choice looks at the already rewritten previous byte. After a two-byte letter this is its
    // second byte, which is neither a blank nor a hyphen, so initial_capitals lowers the letter
    // that follows.
    const bool lower = lower_here(i == 0 ? ' ' : out[i - 1]);
    if (static_cast<unsigned char>(out[i]) == 0xC3 && i + 1 < out.size() &&
        is_cased_accent(static_cast<unsigned char>(out[i + 1]))) {
      const auto second = static_cast<unsigned char>(out[i + 1]);
      // Setting 0x20 gives the small letter and clearing it the capital: C3 80 (À) becomes C3 A0
      // (à). Both bytes are consumed.
      out[i + 1] = static_cast<char>(lower ? (second | 0x20u) : (second & 0xDFu));
      ++i;
      continue;
    }
    out[i] = lower ? ascii_lower(out[i]) : ascii_upper(out[i]);
  }
  return out;
}

}  // namespace

std::string upper_case(std::string_view text) {
  return recased(text, [](char) { return false; });
}

// Only a blank or a hyphen before a letter keeps it a capital; every other letter is lowered.
std::string initial_capitals(std::string_view text) {
  // A word starts after a blank or a hyphen.
  return recased(text, [](char before) { return before != ' ' && before != '-'; });
}

std::string short_station_name(std::string_view name) {
  // The match is exact and case-sensitive: a name already passed through upper_case ends in "
  // C.LE" and is left whole.
  if (name.ends_with(kCentralLong)) {
    return std::string(name.substr(0, name.size() - kCentralLong.size())) + std::string(kCentralShort);
  }
  return std::string(name);
}

std::string clock_text(int hour, int minute) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) throw std::out_of_range("not a time of day");
  // A one-digit hour gets a leading blank and one-digit minutes a zero: 9, 5 gives " 9.05".
  std::string out = hour < 10 ? " " : "";
  out += std::to_string(hour);
  out += '.';
  if (minute < 10) out += '0';
  out += std::to_string(minute);
  return out;
}

std::string clock_text_of_day(int64_t seconds) {
  constexpr int64_t kDay = 24 * 60 * 60;
  // The double modulo keeps negative times in range: -60 s gives -60, then 86340, which is
  // "23.59".
  const int64_t of_day = ((seconds % kDay) + kDay) % kDay;
  return clock_text(static_cast<int>(of_day / 3600), static_cast<int>(of_day % 3600 / 60));
}

size_t character_count(std::string_view text) {
  size_t count = 0;
  for (char c : text) {
    // A byte counts unless it is a continuation byte (10xxxxxx), so "Città" counts five.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::string fit(std::string_view text, size_t width, char filler) {
  const size_t length = character_count(text);
  if (length > width) throw std::length_error("\"" + std::string(text) + "\" does not fit its column");
  std::string out(text);
  out.append(width - length, filler);
  return out;
}

std::string cut_to(std::string_view text, size_t width) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes are passed over, so the cut falls on the lead byte of character width+1
    // and never splits a character; a width of 0 gives an empty text.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (count == width) return std::string(text.substr(0, i));
    ++count;
  }
  return std::string(text);
}

std::string indented(std::string_view text, size_t indent, size_t width) {
  const size_t length = character_count(text);
  if (length >= width) return cut_to(text, width);
  // The indent shrinks to the room left, so the later call to fit cannot throw: text 7 wide,
  // indent 2, width 12 gives 2 blanks and 3 fill blanks.
  const size_t blanks = std::min(indent, width - length);
  return fit(std::string(blanks, ' ') + std::string(text), width);
}

std::string right_aligned(std::string_view text, size_t width) {
  const size_t length = character_count(text);
  return length >= width ? std::string(text) : std::string(width - length, ' ') + std::string(text);
}

std::string km_reading_text(int64_t metres) {
  // Three-digit metres after the point: -1250 gives "-1.250".
  const uint64_t m = static_cast<uint64_t>(metres < 0 ? -metres : metres);
  char text[32];
  std::snprintf(text, sizeof text, "%s%llu.%03llu", metres < 0 ? "-" : "", static_cast<unsigned long long>(m / 1000),
                static_cast<unsigned long long>(m % 1000));
  return text;
}

bool fits_a_text_file(int64_t pages, int page_lines, const char* document, std::vector<DocumentNotice>& notices) {
  // Every page takes the same number of lines. The limit is strict because the sentinel needs one
  // entry of its own.
  const int64_t lines = pages * page_lines;
  // The end-of-file sentinel takes an entry of its own.
  if (lines < kLineBufferEntries) return true;
  // The notice is an error with no sheet place, since the size comes from the data.
  notices.push_back({true,
                     std::nullopt,
                     std::string("the ") + document + " would take " + std::to_string(pages) + " pages, " +
                         std::to_string(lines) + " lines, more than the " + std::to_string(kLineBufferEntries - 1) +
                         " a scenario text file holds",
                     {},
                     {},
                     NoticeKind::unreadable});
  return false;
}

std::string text_of_cp1252(std::string_view bytes, bool blank_controls) {
  std::string shown;
  shown.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // The five bytes Windows-1252 leaves unassigned.
    if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) {
      shown += '?';
    } else if (blank_controls && (byte < 0x20 || byte == 0x7F)) {
      shown += ' ';
    } else {
      shown += c;
    }
  }
  // The substitutions are made on single bytes first, then the whole text is converted at once.
  return cp1252_to_utf8(shown);
}

}  // namespace scenario
