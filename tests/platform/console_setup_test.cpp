/*
 * Runs set_up_console and restore_console against a scripted console that counts every setter
 * call. Each case covers one kind of console and checks four things: whether colour is offered,
 * which code page and error mode hold while running, that both return to their starting values,
 * and how many setter calls were spent.
 */
#include "platform/console_setup.h"

#include <gtest/gtest.h>

namespace scenario {
namespace {

// A starting code page distinct from kUtf8CodePage, so that a switch made by set_up_console shows
// in the state.
constexpr unsigned kOem = 850;
constexpr unsigned long kClassic = 0x0003;  // processed output, wrap at end of line
// The mode expected while running wherever terminal processing is accepted: the classic bits with
// the processing flag added.
constexpr unsigned long kModern = kClassic | kVirtualTerminalProcessing;

struct Console {
  bool output_console;
  std::optional<unsigned long> error_mode;  // nothing: standard error is redirected
  unsigned code_page;
  bool takes_terminal_processing;  // a classic console does not
  // When false, set_output_code_page is refused and the code page stays as it was.
  bool takes_code_page;
};

class FakeConsole final : public ConsoleCalls {
 public:
  explicit FakeConsole(const Console& console) : state(console) {}
  Console state;
  // Counts refused calls as well as accepted ones. A classic console spends 3: the code page set,
  // the mode refused, the code page put back.
  int changes = 0;

  bool output_is_console() override { return state.output_console; }
  std::optional<unsigned long> error_mode() override { return state.error_mode; }
  bool set_error_mode(unsigned long mode) override {
    ++changes;
    // Refused when standard error is redirected, or when the processing flag goes to a console
    // that does not take it; a mode without the flag is always accepted.
    if (!state.error_mode || ((mode & kVirtualTerminalProcessing) != 0 && !state.takes_terminal_processing)) {
      return false;
    }
    state.error_mode = mode;
    return true;
  }
  unsigned output_code_page() override { return state.code_page; }
  bool set_output_code_page(unsigned page) override {
    ++changes;
    if (!state.takes_code_page) return false;
    state.code_page = page;
    return true;
  }
};

TEST(ConsoleSetup, UtfEightOnAConsoleColourOnlyWhereShownAndAllPutBack) {
  struct Case {
    const char* what;
    Console console;
    bool colour;
    unsigned code_page_while_running;
    std::optional<unsigned long> mode_while_running;
    int changes;  // calls that set something, at start and at exit
  };
  const Case cases[] = {
      {"both redirected", {false, std::nullopt, kOem, true, true}, false, kOem, std::nullopt, 0},
      {"only standard output on the console",
       {true, std::nullopt, kOem, true, true},
       false,
       kUtf8CodePage,
       std::nullopt,
       2},
      {"standard error on a modern console", {false, kClassic, kOem, true, true}, true, kUtf8CodePage, kModern, 4},
      {"both on a modern console", {true, kClassic, kOem, true, true}, true, kUtf8CodePage, kModern, 4},
      {"a classic console", {true, kClassic, kOem, false, true}, false, kUtf8CodePage, kClassic, 3},
      {"a console set up already", {true, kModern, kUtf8CodePage, false, false}, true, kUtf8CodePage, kModern, 0},
      {"a code page that cannot be read", {true, kClassic, 0, true, true}, true, 0, kModern, 2},
      {"a code page that cannot be changed", {true, kClassic, kOem, true, false}, true, kOem, kModern, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeConsole console(c.console);
    const ConsoleSetup setup = set_up_console(console);
    EXPECT_EQ(setup.colour, c.colour);
    EXPECT_EQ(console.state.code_page, c.code_page_while_running);
    EXPECT_EQ(console.state.error_mode, c.mode_while_running);

    // Only what setup records as changed is put back, so a refused or skipped change costs no call
    // at exit; the unreadable code page 0 spends just 2.
    restore_console(console, setup);
    EXPECT_EQ(console.state.code_page, c.console.code_page);
    EXPECT_EQ(console.state.error_mode, c.console.error_mode);
    EXPECT_EQ(console.changes, c.changes);
  }
}

}  // namespace
}  // namespace scenario
