/*
 * Switches the console's output code page to UTF-8 and turns on virtual-terminal processing for
 * standard error, recording only what it actually changed so that restore_console puts back
 * exactly that.
 */
#include "platform/console_setup.h"

namespace scenario {

ConsoleSetup set_up_console(ConsoleCalls& console) {
  ConsoleSetup setup;
  const std::optional<unsigned long> error_mode = console.error_mode();
  if (console.output_is_console() || error_mode) {
    const unsigned page = console.output_code_page();
    // A page of 0 could not be read and is left alone; a refused change records nothing to
    // restore.
    if (page != 0 && page != kUtf8CodePage && console.set_output_code_page(kUtf8CodePage)) {
      setup.previous_code_page = page;
    }
  }
  if (error_mode) {
    // Already on: colour shows, and nothing changed needs undoing.
    if ((*error_mode & kVirtualTerminalProcessing) != 0) {
      setup.colour = true;
    } else if (console.set_error_mode(*error_mode | kVirtualTerminalProcessing)) {
      setup.previous_error_mode = error_mode;
      setup.colour = true;
    }
  }
  return setup;
}

void restore_console(ConsoleCalls& console, const ConsoleSetup& setup) {
  if (setup.previous_error_mode) console.set_error_mode(*setup.previous_error_mode);
  if (setup.previous_code_page) console.set_output_code_page(*setup.previous_code_page);
}

}  // namespace scenario
