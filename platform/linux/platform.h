#pragma once

// What every Linux backend shares: POSIX files, the executable's folder, "/"
// between folder and name, and the ending of the process.

#include "platform/linux/file_store.h"
#include "platform/platform.h"

namespace scenario {

class LinuxPlatform : public Platform {
 public:
  std::string start_folder() override;
  char path_separator() const override { return '/'; }
  FileStore& files() override { return files_; }
  std::unique_ptr<FolderHold> hold_start_folder() override;
  [[noreturn]] void end_process(int status) override;

 private:
  LinuxFileStore files_;
};

}  // namespace scenario
