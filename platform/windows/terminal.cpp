#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/console_setup.h"
#include "platform/terminal.h"

namespace scenario {
namespace {

static_assert(kUtf8CodePage == CP_UTF8);
static_assert(kVirtualTerminalProcessing == ENABLE_VIRTUAL_TERMINAL_PROCESSING);

// A stream is a console when the console takes calls on it: _isatty would
// also say so of NUL, or of any other character device.
std::optional<unsigned long> console_mode(DWORD stream) {
  const HANDLE handle = GetStdHandle(stream);
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || GetConsoleMode(handle, &mode) == 0) return std::nullopt;
  return mode;
}

class WindowsConsole final : public ConsoleCalls {
 public:
  bool output_is_console() override { return console_mode(STD_OUTPUT_HANDLE).has_value(); }
  std::optional<unsigned long> error_mode() override { return console_mode(STD_ERROR_HANDLE); }
  bool set_error_mode(unsigned long mode) override { return SetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), mode) != 0; }
  unsigned output_code_page() override { return GetConsoleOutputCP(); }
  bool set_output_code_page(unsigned page) override { return SetConsoleOutputCP(page) != 0; }
};

ConsoleSetup the_setup;

void put_back_the_console() {
  // The C library empties the streams only after the exit handlers: what they
  // still hold must reach the console while it reads UTF-8.
  std::fflush(nullptr);
  WindowsConsole console;
  restore_console(console, the_setup);
}

}  // namespace

void prepare_terminal_output() {
  WindowsConsole console;
  the_setup = set_up_console(console);
  if (the_setup.previous_code_page || the_setup.previous_error_mode) std::atexit(put_back_the_console);
}

bool standard_error_shows_colour() { return the_setup.colour; }

}  // namespace scenario
