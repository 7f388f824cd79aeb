#include "platform/fltk/desktop_platform.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/terminal_lines.h"
#include "platform/waiting_window_layout.h"

// The desktop module's bytes, built into the program (desktop_module_bytes.cpp).
extern "C" const unsigned char scenario_desktop_module_begin[];
extern "C" const unsigned char scenario_desktop_module_end[];

namespace scenario {
namespace {

// Writes the module's bytes into an open, empty file and loads it by `path`;
// closes the file, which the loaded module no longer needs.
void* load_through(int descriptor, const std::string& path, std::string_view bytes, std::string& why_not) {
  void* module = nullptr;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t written = ::write(descriptor, rest.data(), rest.size());
    if (written <= 0) break;
    rest.remove_prefix(static_cast<size_t>(written));
  }
  if (!rest.empty()) {
    why_not = "cannot write it out";
  } else if ((module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) == nullptr) {
    why_not = ::dlerror();
  }
  ::close(descriptor);
  return module;
}

// Loads the module from a file in memory: the program is a single file that
// may be copied anywhere, so the module cannot wait beside it on the disk.
// Where memory files cannot be loaded (a system that forbids running them),
// a temporary file serves, deleted as soon as it is loaded.
void* load_module(std::string& why_not) {
  const std::string_view bytes(reinterpret_cast<const char*>(scenario_desktop_module_begin),
                               static_cast<size_t>(scenario_desktop_module_end - scenario_desktop_module_begin));
  if (const int in_memory = ::memfd_create("scenario_desktop", MFD_CLOEXEC); in_memory != -1) {
    if (void* module = load_through(in_memory, "/proc/self/fd/" + std::to_string(in_memory), bytes, why_not)) {
      return module;
    }
  }
  const char* temporary_folder = std::getenv("TMPDIR");
  std::string name =
      std::string(temporary_folder && *temporary_folder ? temporary_folder : "/tmp") + "/scenario_desktop-XXXXXX";
  const int on_disk = ::mkstemp(name.data());
  if (on_disk == -1) {
    why_not = "cannot write it out";
    return nullptr;
  }
  void* module = load_through(on_disk, name, bytes, why_not);
  ::unlink(name.c_str());
  return module;
}

}  // namespace

DesktopPlatform::~DesktopPlatform() { module_.close(windows_); }

void DesktopPlatform::show_waiting_window() {
  say_on_terminal(kWaitingText);
  module_.show_waiting_window(windows_);
}

int DesktopPlatform::show_fatal_report(const std::string& message) {
  say_on_terminal(message);
  return module_.show_fatal_report(windows_, message.c_str());
}

std::unique_ptr<Platform> open_desktop() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return nullptr;
  std::string why_not;
  void* module = load_module(why_not);
  const auto entry = module ? reinterpret_cast<DesktopModuleEntry>(::dlsym(module, kDesktopModuleEntryName)) : nullptr;
  if (entry == nullptr) {
    // Without the desktop's libraries the build still runs, as on a server.
    say_on_terminal("no desktop window: " + why_not);
    return nullptr;
  }
  // The module stays loaded to the end of the process: FLTK keeps state of its own.
  const DesktopModule& calls = *entry();
  DesktopWindows* windows = calls.open();
  if (windows == nullptr) return nullptr;
  return std::make_unique<DesktopPlatform>(calls, windows);
}

}  // namespace scenario
