#include <unistd.h>

#include "platform/terminal.h"

namespace scenario {

// A Linux terminal takes UTF-8 and colour escapes as they come.
void prepare_terminal_output() {}

bool standard_error_shows_colour() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace scenario
