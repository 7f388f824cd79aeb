/*
 * The start folder is the executable's own, and holding it takes a FolderLock on it.
 */
#include "platform/linux/platform.h"

#include <cstdio>
#include <cstdlib>

#include "platform/folder_lock.h"
#include "platform/start_folder.h"

namespace scenario {

std::string LinuxPlatform::start_folder() { return executable_folder(); }

std::unique_ptr<FolderHold> LinuxPlatform::hold_start_folder() { return std::make_unique<FolderLock>(start_folder()); }

void LinuxPlatform::end_process(int status) {
  // _Exit skips stream flushing, so buffered output is flushed first.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace scenario
