#pragma once

// The replace protocol, written once over the calls of a file system: every
// file the programs write, on every system, and in the fault tests.

#include <span>
#include <string>
#include <string_view>

#include "compiler/file_store.h"
#include "platform/file_system.h"

namespace scenario {

// Each new file is written whole to a file of its own in its target's folder,
// unnamed where the system allows it and otherwise under a fresh hidden name,
// and synced to the disk. Only when every file of the call is written does
// each take its place in turn: an unnamed file where there is no target yet
// simply takes the target's name; otherwise it is given a hidden name and
// renamed over the target at once. Last, each folder is synced, so that the
// new names survive a power cut. A build that dies leaves every target whole,
// earlier or new; the one thing it can leave besides is a file under a hidden
// name. Where the file system makes unnamed files (Linux on its own disks)
// that is a complete new file, and only when the build dies in the few
// microseconds between naming and renaming; where it does not (Windows, whose
// files always have names, and on Linux file systems such as FAT), it is the
// temporary, complete or not, from its creation to its rename.
class ReplacingFileStore : public FileStore {
 public:
  // `system` must outlive the store.
  explicit ReplacingFileStore(FileSystem& system) : system_(system) {}

  void replace(const std::string& path, std::string_view bytes) override;
  void replace_together(std::span<const NewFile> files) override;
  void replace_working_files(std::span<const NewFile> files) override;
  bool is_regular_file(const std::string& path) override;
  PathKind kind_of(const std::string& path) override;
  std::string read(const std::string& path, uint64_t largest) override;
  void remove(const std::string& path) override;

 private:
  FileSystem& system_;
};

}  // namespace scenario
