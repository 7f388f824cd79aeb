#pragma once

#include <memory>

#include "platform/platform.h"

namespace scenario {

// The backend this machine supports best. Windows: its own. Linux: the
// desktop's when the environment names a desktop (without windows where it
// cannot show them), otherwise the headless one.
std::unique_ptr<Platform> make_platform();

}  // namespace scenario
