#pragma once

// The Linux desktop backend: files and folder as every Linux backend, and the
// waiting window and the fatal report drawn by FLTK on the X display.
//
// Without its windows the build goes on as on a server, the windows' texts
// said on standard error. A user who started the builder with a double click
// has no terminal to read them on, so once a window the desktop asked for
// cannot be shown, what the builder says is kept and, at the end, written
// beside its files as kMissingWindowNote, where that user looks for them. Run
// from a terminal, the builder writes no note: the lines are there to read.

#include <memory>
#include <optional>
#include <string>

#include "platform/fltk/dialogs.h"
#include "platform/linux/platform.h"

namespace scenario {

// The note's name in the start folder.
inline constexpr char kMissingWindowNote[] = "scenario_builder_messages.txt";

class DesktopPlatform : public LinuxPlatform {
 public:
  // Opens the windows on the display that DISPLAY names, when it names one
  // that can be opened.
  DesktopPlatform();
  ~DesktopPlatform() override;

  // The windows are open and have not failed.
  bool shows_windows() const { return windows_ != nullptr; }

  void show_waiting_window() override;
  int show_fatal_report(const std::string& message) override;
  // Writes the note first, when the windows were lost.
  [[noreturn]] void end_process(int status) override;

 private:
  // From here on without windows: `why` opens the note, and what is said later follows it.
  void go_without_windows(const std::string& why);
  void say(const std::string& line);

  std::unique_ptr<FltkDialogs> windows_;
  std::optional<std::string> note_;
};

// Whether the environment names a desktop: an X display or a Wayland one (on
// which this builder has no window of its own to show).
bool desktop_named();

}  // namespace scenario
