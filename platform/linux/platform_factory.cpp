/*
 * Chooses the desktop backend when desktop_named() holds, otherwise the headless one.
 */
#include "platform/platform_factory.h"

#include "platform/fltk/desktop_platform.h"
#include "platform/linux/headless_platform.h"

namespace scenario {

std::unique_ptr<Platform> make_platform() {
  if (desktop_named()) return std::make_unique<DesktopPlatform>();
  return std::make_unique<HeadlessPlatform>();
}

}  // namespace scenario
