#pragma once

// Whole-file access on Linux: the replace protocol over the system's calls.

#include "platform/linux/file_system.h"
#include "platform/replacing_file_store.h"

namespace scenario {

class LinuxFileStore : public ReplacingFileStore {
 public:
  LinuxFileStore() : ReplacingFileStore(system_) {}

 private:
  LinuxFileSystem system_;
};

}  // namespace scenario
