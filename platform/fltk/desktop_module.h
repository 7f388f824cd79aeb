#pragma once

// What the builder asks of its desktop module (the waiting window and the
// fatal report drawn by FLTK on X11). The builder carries the module inside
// itself and loads it only when there is a display to draw on, so that a run
// without one never loads the desktop's twenty-odd libraries, which cost a
// headless build a fifth of its time. Plain C between the two: no exception,
// class or allocation of either side crosses.

extern "C" {

struct DesktopWindows;  // the module's own state: its display and windows

struct DesktopModule {
  // Opens the X display that DISPLAY names; null when it cannot be opened.
  DesktopWindows* (*open)();
  // Shows the waiting window and returns once it is drawn.
  void (*show_waiting_window)(DesktopWindows* windows);
  // Shows the fatal report and returns the code of the button pressed once it is acknowledged.
  int (*show_fatal_report)(DesktopWindows* windows, const char* message);
  // Closes the windows and the display.
  void (*close)(DesktopWindows* windows);
};

// The one name the module exports: a function that returns its calls.
using DesktopModuleEntry = const DesktopModule* (*)();
}

namespace scenario {
inline constexpr char kDesktopModuleEntryName[] = "scenario_desktop_module";
}  // namespace scenario
