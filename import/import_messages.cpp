/*
 * Formats one ImportMessage as a diagnostic line, with an indented route-position line when it has
 * a position.
 */
#include "import/import_messages.h"

namespace scenario::import {

std::string render_message(const ImportMessage& message) {
  std::string text = message.input.empty() ? "import" : message.input;
  if (message.line) {
    text += ":" + std::to_string(*message.line);
    // A column is printed only after a line.
    if (message.column) text += ":" + std::to_string(*message.column);
  }
  text += message.level == MessageLevel::error ? ": error: " : ": warning: ";
  text += message.text + "\n";
  if (message.position_m) text += "      = at " + std::to_string(*message.position_m) + " m\n";
  return text;
}

}  // namespace scenario::import
