#pragma once

// The Linux desktop's windows, drawn by FLTK on an X display: the waiting
// window and the fatal report.

#include <memory>
#include <string>

struct _XDisplay;  // Xlib's Display
class Fl_Window;

namespace scenario {

// The fatal report's text face and size (FLTK's Helvetica, mapped to the
// desktop's sans-serif); the GUI tests draw the expected text with them.
inline constexpr int kFatalReportTextFont = 0;
inline constexpr int kFatalReportTextSize = 14;

class FltkDialogs {
 public:
  // The windows on the display that DISPLAY names; null, with `why_not` set,
  // when that display cannot be opened. Throws when FLTK cannot be readied on it.
  static std::unique_ptr<FltkDialogs> open(std::string& why_not);
  ~FltkDialogs();
  FltkDialogs(const FltkDialogs&) = delete;
  FltkDialogs& operator=(const FltkDialogs&) = delete;

  // Shows the waiting window and returns once it is drawn (or after a few
  // seconds on a desktop that never shows it).
  void show_waiting_window();
  // Shows the fatal report and returns the code of the button pressed once it is acknowledged.
  int show_fatal_report(const std::string& message);

 private:
  // Takes over the open display and hands it to FLTK.
  explicit FltkDialogs(_XDisplay* display);

  _XDisplay* display_;
  std::unique_ptr<Fl_Window> waiting_window_;
};

}  // namespace scenario
