#include "platform/fltk/desktop_platform.h"
#include "platform/linux/headless_platform.h"
#include "platform/platform_factory.h"

namespace scenario {

std::unique_ptr<Platform> make_platform() {
  if (std::unique_ptr<Platform> desktop = open_desktop()) return desktop;
  return std::make_unique<HeadlessPlatform>();
}

}  // namespace scenario
