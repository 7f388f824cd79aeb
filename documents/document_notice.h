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

struct DocumentNotice {
  bool error = false;                // the crew sheet could not be read: no document from it
  std::optional<SourcePlace> place;  // in the crew sheet; none for what the sources hold
  std::string message;               // UTF-8
  // For a keyword or section header nobody knows: the field as written and
  // the words it may misspell, so that the nearest can be offered.
  std::string unknown;
  std::span<const std::string_view> candidates;
};

using DocumentNotices = std::vector<DocumentNotice>;

}  // namespace scenario
