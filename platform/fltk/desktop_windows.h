#pragma once

// The Linux desktop's windows, drawn by FLTK on an X display: the inside of
// the desktop module (desktop_module.h).

namespace scenario {

// The fatal report's text face and size (FLTK's Helvetica, mapped to the
// desktop's sans-serif); the GUI tests draw the expected text with them.
inline constexpr int kFatalReportTextFont = 0;
inline constexpr int kFatalReportTextSize = 14;

}  // namespace scenario
