#pragma once

// Whole-file access, as the compile operation and the build driver need it.
// The platform backends implement it with their operating system's calls;
// tests use one that keeps the files in memory.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace scenario {

// A file operation that did not work: what was attempted, on which file.
class FileError : public std::runtime_error {
 public:
  FileError(std::string operation, std::string path, std::string reason)
      : std::runtime_error("cannot " + operation + " " + path + ": " + reason),
        operation_(std::move(operation)),
        path_(std::move(path)),
        reason_(std::move(reason)) {}
  const std::string& operation() const { return operation_; }
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string operation_;
  std::string path_;
  std::string reason_;
};

// A file refused before a byte of it was read: it holds more than the reader
// allows for its kind.
class FileTooLarge : public FileError {
 public:
  FileTooLarge(std::string path, uint64_t size, uint64_t largest)
      : FileError("read", std::move(path),
                  std::to_string(size) + " bytes, more than the " + std::to_string(largest) + " bytes allowed"),
        size_(size),
        largest_(largest) {}
  uint64_t size() const { return size_; }
  uint64_t largest() const { return largest_; }

 private:
  uint64_t size_;
  uint64_t largest_;
};

// A bound for `FileStore::read` that lets a regular file of any size through,
// for readers that hold what they take to limits of their own.
inline constexpr uint64_t kAnySize = UINT64_MAX;

// What stands at a path.
enum class PathKind {
  missing,
  file,    // a regular file
  folder,
  other,   // a named pipe, a device, a socket: nothing to read whole or write into
};

// One file's new contents, for replacing several files together.
struct NewFile {
  std::string path;
  std::string_view bytes;
};

// Whole-file access. Every file the build produces is written in one piece.
class FileStore {
 public:
  virtual ~FileStore() = default;

  // Makes `path` hold exactly `bytes`. The new contents are written and made
  // durable apart from the target and take its place only once complete, so a
  // failed write leaves the previous file as it was. Throws FileError naming
  // `path`.
  virtual void replace(const std::string& path, std::string_view bytes) = 0;

  // Makes every file hold its new bytes, as one step for files that belong
  // together (a plan, a table and cells from one compile). Every new file is
  // written complete and durable before the first takes its target's place;
  // the targets are then replaced in the order given. A failure before the
  // first replacement leaves every previous file as it was; a failure at the
  // k-th leaves the earlier ones new and the k-th and later ones as they
  // were. Throws FileError naming the file that failed.
  virtual void replace_together(std::span<const NewFile> files) = 0;

  // Puts files in place as replace_together does, for files the build
  // deletes again before it ends (the sources its own compile reads): each is
  // written whole and takes its target's place, but nothing is synced, since
  // nobody needs them after a power cut; a power cut during the build may
  // leave one cut short, for the next build to write anew.
  virtual void replace_working_files(std::span<const NewFile> files) = 0;

  // True when `path` names an existing normal file (not a folder, not a device).
  virtual bool is_regular_file(const std::string& path) = 0;

  // What `path` names, links followed.
  virtual PathKind kind_of(const std::string& path) = 0;

  // The whole file as bytes. A path that names no regular file (a folder, a
  // named pipe, a device) is refused before anything is read, with a
  // FileError that says what it names, and so is a file of more than
  // `largest` bytes, with FileTooLarge: a pipe would keep the reading
  // waiting, a device or an outsize file fill the memory. Throws FileError.
  virtual std::string read(const std::string& path, uint64_t largest) = 0;

  // Deletes `path`; a file that is already gone is not an error. Throws FileError.
  virtual void remove(const std::string& path) = 0;
};

}  // namespace scenario
