#include "platform/fltk/desktop_platform.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>

#include "platform/terminal_lines.h"
#include "platform/waiting_window_layout.h"

namespace scenario {
namespace {

bool names_something(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Runs a call on the windows; gives the failure's own words, or nothing when it worked.
template <typename Call>
std::optional<std::string> failure_of(Call call) noexcept {
  try {
    call();
    return std::nullopt;
  } catch (const std::exception& failure) {
    return std::string(failure.what());
  } catch (...) {
    return std::string("unknown failure");
  }
}

}  // namespace

bool desktop_named() { return names_something("DISPLAY") || names_something("WAYLAND_DISPLAY"); }

DesktopPlatform::DesktopPlatform() {
  if (!names_something("DISPLAY")) {
    // A Wayland desktop without an X display beside it.
    go_without_windows("no desktop window: the desktop offers no X display (DISPLAY is not set)");
    return;
  }
  std::string why_not;
  if (const auto failure = failure_of([&] { windows_ = FltkDialogs::open(why_not); })) {
    // The build still runs, as on a server.
    say_on_terminal("no desktop window: " + *failure);
    go_without_windows("no desktop window: " + *failure);
  } else if (!windows_) {
    // Told only in the note: standard error stays that of a run without a display.
    go_without_windows("no desktop window: " + why_not);
  }
}

DesktopPlatform::~DesktopPlatform() = default;

void DesktopPlatform::go_without_windows(const std::string& why) {
  windows_.reset();
  // From a terminal the lines are there to read.
  if (::isatty(STDERR_FILENO) != 1 && !note_) note_ = why + "\n";
}

void DesktopPlatform::say(const std::string& line) {
  say_on_terminal(line);
  if (note_) *note_ += line + "\n";
}

void DesktopPlatform::show_waiting_window() {
  say(kWaitingText);
  if (!windows_) return;
  if (const auto failure = failure_of([&] { windows_->show_waiting_window(); })) {
    const std::string line = "the waiting window could not be shown: " + *failure;
    say_on_terminal(line);
    go_without_windows(line);
  }
}

int DesktopPlatform::show_fatal_report(const std::string& message) {
  say(message);
  if (!windows_) return 1;  // the OK button's code, as the headless report gives
  int pressed = 0;
  if (const auto failure = failure_of([&] { pressed = windows_->show_fatal_report(message); })) {
    const std::string line = "the report could not be shown: " + *failure;
    say_on_terminal(line);
    go_without_windows(line);
    // The report itself, which the box did not show.
    if (note_) *note_ += message + "\n";
  }
  return pressed;
}

void DesktopPlatform::end_process(int status) {
  if (note_) {
    try {
      files().replace(start_folder() + path_separator() + kMissingWindowNote, *note_);
    } catch (const std::exception& failure) {
      say_on_terminal(std::string("the note of the missing window could not be written: ") + failure.what());
    }
  }
  LinuxPlatform::end_process(status);
}

}  // namespace scenario
