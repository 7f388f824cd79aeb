#pragma once

// What the crew sheet reader and the document writers have to tell the
// author: a mistake in the crew sheet at its line and column, or something
// the papers could not show as the data has it.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "source/input_error.h"

namespace scenario {

// What a notice is about, for the stable code the author tool tells it with.
enum class NoticeKind : uint8_t {
  unreadable,  // an error: a value that cannot be read, or a document too long for a scenario text file
  unknown_keyword,
  unknown_header,
  missing_end_header,
  no_general_header,
  text_before_general,
  extra_value,
  text_after_end,
  value_too_wide,  // a crew sheet value wider than its cell: cut
  notes_line_dropped,
  utf8_text,
  byte_order_mark,
  empty_sheet,
  cut_on_paper,  // a value from the sources that the papers show cut, or not at all
  value_unused,  // a crew sheet value that no row of the papers takes
};

struct DocumentNotice {
  bool error = false;                // the crew sheet could not be read: no document from it
  std::optional<SourcePlace> place;  // in the crew sheet; none for what the sources hold
  std::string message;               // UTF-8
  // For a keyword or section header nobody knows: the field as written and
  // the words it may misspell, so that the nearest can be offered.
  std::string unknown;
  std::span<const std::string_view> candidates;
  NoticeKind kind = NoticeKind::unreadable;
};

using DocumentNotices = std::vector<DocumentNotice>;

}  // namespace scenario
