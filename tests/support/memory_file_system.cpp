/*
 * Keeps two views of an in-memory file system in step: names_ and each File's bytes are what
 * callers see, and names_on_disk_ and each File's synced bytes are what a power cut would leave.
 * Each call that gives or takes a name goes through change_names, which updates names_ at once and
 * queues the change in unsynced_. sync_folder later moves one folder's queued changes onto
 * names_on_disk_, and sync copies a file's bytes into synced. Each call that can be made to fail
 * first counts itself in fails_now, so a test can fail the n-th call of a kind. Calls that end in
 * done run the after_each_call hook.
 */
#include "support/memory_file_system.h"

#include <algorithm>

namespace scenario::testing {
namespace {

using Code = CallStatus::Code;

// "a/b/c.dat" gives "a/b". A path with no '/' gives npos to substr, so it is its own folder.
std::string folder_of(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

CallStatus refused(Code code, const char* reason) { return CallStatus::refused(code, reason); }

}  // namespace

const char* MemoryFileSystem::name_of(Call call) {
  switch (call) {
    case Call::create:
      return "create";
    case Call::write:
      return "write";
    case Call::sync:
      return "sync";
    case Call::link:
      return "link";
    case Call::close:
      return "close";
    case Call::rename:
      return "rename";
    case Call::sync_folder:
      return "sync_folder";
    case Call::remove:
      return "remove";
  }
  // Only reached for a value outside the enumerators.
  return "?";
}

// Both bytes and synced hold the contents, and both name maps hold the name, so the file survives
// any power cut. Only put registers folders, so creating files elsewhere is refused.
void MemoryFileSystem::put(const std::string& path, std::string bytes) {
  const int file = new_file();
  contents_[file] = {bytes, bytes};
  names_[path] = file;
  names_on_disk_[path] = file;
  if (!has_folder(folder_of(path))) folders_.push_back(folder_of(path));
}

std::map<std::string, std::string> MemoryFileSystem::files() const {
  std::map<std::string, std::string> shown;
  // Shows the current bytes, synced or not.
  for (const auto& [path, file] : names_) shown[path] = contents_.at(file).bytes;
  return shown;
}

int MemoryFileSystem::made(Call call) const {
  const auto found = made_.find(call);
  return found == made_.end() ? 0 : found->second;
}

std::map<std::string, std::string_view> MemoryFileSystem::after_power_cut(size_t kept) const {
  // Starts from what the disk holds and replays the first `kept` queued changes in order. With a
  // create and then a rename queued, kept = 1 gives the created name but not the renamed one.
  Names names = names_on_disk_;
  for (size_t i = 0; i < kept && i < unsynced_.size(); ++i) {
    for (const auto& [path, file] : unsynced_[i].names) {
      if (file) {
        names[path] = *file;
      } else {
        names.erase(path);
      }
    }
  }
  std::map<std::string, std::string_view> left;
  // Bytes come from synced, so a file never synced shows as empty even when its name survived.
  for (const auto& [path, file] : names) left[path] = contents_.at(file).synced;
  return left;
}

bool MemoryFileSystem::fails_now(Call call) {
  // Every call is counted, failing or not, and counting starts at 1. After fail(Call::write, 3),
  // only the third write fails.
  const int n = ++made_[call];
  return failing_ && failing_->first == call && failing_->second == n;
}

bool MemoryFileSystem::has_folder(const std::string& folder) const {
  return std::find(folders_.begin(), folders_.end(), folder) != folders_.end();
}

int MemoryFileSystem::new_file() {
  // One past the largest id, starting at 1. Entries are never erased, so ids stay unique: with
  // files 1 and 2 held, the next is 3.
  const int file = contents_.empty() ? 1 : contents_.rbegin()->first + 1;
  contents_[file] = {};
  return file;
}

void MemoryFileSystem::change_names(NameChange change) {
  for (const auto& [path, file] : change.names) {
    if (file) {
      names_[path] = *file;
    } else {
      names_.erase(path);
    }
  }
  // A change enters the queue whole, so a power cut keeps all of its names or none.
  unsynced_.push_back(std::move(change));
}

CallStatus MemoryFileSystem::done() {
  // Only calls that can change what the system shows end here, so the hook sees each such step.
  if (after_each_call) after_each_call();
  return CallStatus::done();
}

CallStatus MemoryFileSystem::create_unnamed(const std::string& folder, PendingFile& file) {
  if (!unnamed_files_) return refused(Code::not_supported, "Operation not supported");
  // The support check comes before the count, so a refusal for lack of unnamed files does not
  // count as a create.
  if (fails_now(Call::create)) return refused(Code::failed, "Input/output error");
  if (!has_folder(folder)) return refused(Code::failed, "No such file or directory");
  file.handle = new_file();
  file.name.clear();
  return done();
}

CallStatus MemoryFileSystem::create_named(const std::string& name, PendingFile& file) {
  // A taken name is refused before counting, so made(Call::create) excludes these refusals.
  if (names_.count(name) != 0) return refused(Code::name_taken, "File exists");
  if (fails_now(Call::create)) return refused(Code::failed, "Input/output error");
  if (!has_folder(folder_of(name))) return refused(Code::failed, "No such file or directory");
  file.handle = new_file();
  file.name = name;
  change_names({folder_of(name), {{name, static_cast<int>(file.handle)}}});
  return done();
}

CallStatus MemoryFileSystem::write(PendingFile& file, std::string_view bytes) {
  std::string& contents = contents_.at(static_cast<int>(file.handle)).bytes;
  if (fails_now(Call::write)) {
    // A failed write of 10 bytes leaves 5 appended. The hook still runs, since those bytes changed
    // the file.
    contents.append(bytes.substr(0, bytes.size() / 2));
    if (after_each_call) after_each_call();
    return refused(Code::failed, "No space left on device");
  }
  contents.append(bytes);
  return done();
}

CallStatus MemoryFileSystem::sync(PendingFile& file) {
  if (fails_now(Call::sync)) return refused(Code::failed, "Input/output error");
  File& contents = contents_.at(static_cast<int>(file.handle));
  // With syncs lost, the call still reports success while synced keeps its older bytes.
  if (!file_syncs_lost_) contents.synced = contents.bytes;
  return done();
}

CallStatus MemoryFileSystem::link(PendingFile& file, const std::string& name) {
  if (names_.count(name) != 0) return refused(Code::name_taken, "File exists");
  if (fails_now(Call::link)) return refused(Code::failed, "Input/output error");
  file.name = name;
  change_names({folder_of(name), {{name, static_cast<int>(file.handle)}}});
  return done();
}

CallStatus MemoryFileSystem::close(PendingFile& file) {
  // The handle is dropped before the fault check, so even a failed close leaves the file closed.
  file.handle = -1;
  if (fails_now(Call::close)) return refused(Code::failed, "Input/output error");
  return done();
}

CallStatus MemoryFileSystem::rename(const std::string& from, const std::string& to) {
  if (fails_now(Call::rename)) return refused(Code::failed, "Input/output error");
  const auto found = names_.find(from);
  // The rename is counted before the name is looked up, so a rename of a missing name still counts
  // toward fail().
  if (found == names_.end() || !has_folder(folder_of(to))) return refused(Code::failed, "No such file or directory");
  // Within one folder, as the build renames: one change, whole or not at all.
  change_names({folder_of(to), {{to, found->second}, {from, std::nullopt}}});
  return done();
}

CallStatus MemoryFileSystem::sync_folder(const std::string& folder) {
  if (fails_now(Call::sync_folder)) return refused(Code::failed, "Input/output error");
  std::vector<NameChange> still_unsynced;
  // Queued changes for other folders keep their order. Only changes whose folder string matches
  // exactly reach the disk.
  for (NameChange& change : unsynced_) {
    if (change.folder != folder) {
      still_unsynced.push_back(std::move(change));
      continue;
    }
    for (const auto& [path, file] : change.names) {
      if (file) {
        names_on_disk_[path] = *file;
      } else {
        names_on_disk_.erase(path);
      }
    }
  }
  unsynced_ = std::move(still_unsynced);
  return done();
}

CallStatus MemoryFileSystem::remove(const std::string& path) {
  if (fails_now(Call::remove)) return refused(Code::failed, "Input/output error");
  // Removing a missing name succeeds without a queued change and without the hook.
  if (names_.count(path) == 0) return CallStatus::done();
  change_names({folder_of(path), {{path, std::nullopt}}});
  return done();
}

CallStatus MemoryFileSystem::read(const std::string& path, uint64_t largest, std::string& bytes, uint64_t& size) {
  // read is never counted or failed, and it does not run the hook.
  bytes.clear();
  const auto found = names_.find(path);
  if (found == names_.end()) {
    if (has_folder(path)) return refused(Code::not_a_file, "a folder, not a file");
    return refused(Code::failed, "No such file or directory");
  }
  const std::string& held = contents_.at(found->second).bytes;
  // The size is set before the limit check, so a too_large refusal still reports how big the file
  // is.
  size = held.size();
  if (size > largest) return refused(Code::too_large, "");
  bytes = held;
  return CallStatus::done();
}

bool MemoryFileSystem::is_regular_file(const std::string& path) { return names_.count(path) != 0; }

PathKind MemoryFileSystem::kind_of(const std::string& path) {
  // A path is a folder only if put registered it and no file holds that exact name.
  if (names_.count(path) != 0) return PathKind::file;
  return has_folder(path) ? PathKind::folder : PathKind::missing;
}

}  // namespace scenario::testing
