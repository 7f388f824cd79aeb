#pragma once

// Small text pieces the crew pages are assembled from: the spellings a place
// takes on a form or in prose, clock times, and fixed-width cells. Texts are
// UTF-8 here; LineBuffer::add turns them into single bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "documents/document_notice.h"

namespace scenario {

// "VALDORENA C.le" -> "VALDORENA C.LE", "Città" -> "CITTÀ".
std::string upper_case(std::string_view text);

// Every word with a capital initial and the rest in lower case:
// "VALDORENA C.le" -> "Valdorena C.le", "TORRESECCA" -> "Torresecca".
std::string initial_capitals(std::string_view text);

// The forms write a central station as "C." instead of "C.le".
std::string short_station_name(std::string_view name);

// "13.10": hour, point, two-digit minutes; always five characters (a blank
// before a one-digit hour) so that the points stand in one column.
std::string clock_text(int hour, int minute);

// `text` followed by `filler` up to `width` characters. A text wider than its
// cell would push every later rule out of its column, so it is refused with
// std::length_error.
std::string fit(std::string_view text, size_t width, char filler = ' ');

// "13.10" for a time of day in seconds since midnight (the seconds are not
// shown); a time past midnight or before it is the time of day it falls on.
std::string clock_text_of_day(int64_t seconds);

// Number of characters (not bytes) of a UTF-8 text.
size_t character_count(std::string_view text);

// The first `width` characters of a UTF-8 text.
std::string cut_to(std::string_view text, size_t width);

// `text` after `indent` blanks in a cell of `width` characters: the indent
// gives way first, then the text is cut, so the cell keeps its width.
std::string indented(std::string_view text, size_t indent, size_t width);

// `text` with blanks before it up to `width` characters; wider texts stay as they are.
std::string right_aligned(std::string_view text, size_t width);

// "137.350" for 137350 m: kilometres, a point and three decimals.
std::string km_reading_text(int64_t metres);
// The kilometre column of the train card and of the slowdown order: a reading
// up to km 999.950.
inline constexpr size_t kKilometreWidth = 7;

// The lines of a document of `pages` pages of `page_lines` each, when they
// fit the lines a scenario text file holds; otherwise none, and an error in
// `notices` naming the `document`.
bool fits_a_text_file(int64_t pages, int page_lines, const char* document, std::vector<DocumentNotice>& notices);

// A text from a source (Windows-1252 bytes) in UTF-8 for a page: bytes that
// stand for no character become "?", and, with `blank_controls`, tabs and
// other control characters a blank, so that every character takes one column.
std::string text_of_cp1252(std::string_view bytes, bool blank_controls = true);

}  // namespace scenario
