#pragma once

// The Linux desktop backend: POSIX files, and windows drawn by the desktop
// module (desktop_module.h), which it loads when there is a display.

#include <memory>

#include "platform/fltk/desktop_module.h"
#include "platform/linux/platform.h"

namespace scenario {

class DesktopPlatform : public LinuxPlatform {
 public:
  // Takes over windows the module has opened.
  DesktopPlatform(const DesktopModule& module, DesktopWindows* windows) : module_(module), windows_(windows) {}
  ~DesktopPlatform() override;
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  void show_waiting_window() override;
  int show_fatal_report(const std::string& message) override;

 private:
  const DesktopModule& module_;
  DesktopWindows* windows_;
};

// The desktop backend when DISPLAY names a display that can be opened; null
// otherwise, having loaded nothing when DISPLAY is unset or empty.
std::unique_ptr<Platform> open_desktop();

}  // namespace scenario
