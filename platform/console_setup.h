#pragma once

// What the author tool does to a Windows console before it writes, apart from
// the console calls themselves, so that its choices can be tested anywhere.
// The tool writes UTF-8, and colour as escape sequences: a console shows the
// first right only with its output code page set to UTF-8, and the second
// only with virtual-terminal processing on, which a classic console refuses.
// A stream that goes to a file or a pipe is left as it is.

#include <optional>

namespace scenario {

inline constexpr unsigned kUtf8CodePage = 65001;
inline constexpr unsigned long kVirtualTerminalProcessing = 0x0004;

// The few console calls the setup makes.
class ConsoleCalls {
 public:
  virtual ~ConsoleCalls() = default;
  virtual bool output_is_console() = 0;
  // Standard error's console mode; nothing when standard error is not a console.
  virtual std::optional<unsigned long> error_mode() = 0;
  virtual bool set_error_mode(unsigned long mode) = 0;
  // 0 when it cannot be read.
  virtual unsigned output_code_page() = 0;
  virtual bool set_output_code_page(unsigned page) = 0;
};

// What was changed, to be put back at exit, and whether standard error shows colour.
struct ConsoleSetup {
  std::optional<unsigned> previous_code_page;
  std::optional<unsigned long> previous_error_mode;
  bool colour = false;
};

ConsoleSetup set_up_console(ConsoleCalls& console);

// Puts back what set_up_console changed: the code page belongs to the console,
// which the command interpreter keeps using after the tool has ended.
void restore_console(ConsoleCalls& console, const ConsoleSetup& setup);

}  // namespace scenario
