#pragma once

// What an import tells the author: what the data could not give, in the
// author tool's usual form ("FILE:LINE:COL: warning: ...", then where on the
// route it lands).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scenario::import {

enum class MessageLevel { error, warning };

struct ImportMessage {
  MessageLevel level = MessageLevel::warning;
  std::string input;        // the input file it is about; empty for the import as a whole
  std::optional<int> line;  // place in a text input, 1-based
  std::optional<int> column;
  std::string text;                   // UTF-8
  std::optional<int32_t> position_m;  // where on the route it lands

  bool operator==(const ImportMessage&) const = default;
};

// "INPUT:LINE:COL: warning: TEXT" (the place parts only where known; "import"
// stands for the import as a whole), then "      = at P m" where it lands.
std::string render_message(const ImportMessage& message);

using ImportMessages = std::vector<ImportMessage>;

}  // namespace scenario::import
