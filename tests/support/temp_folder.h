#pragma once

// A scratch folder per test, removed afterwards, and small file helpers.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace scenario::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view bytes);

// The names of everything in `folder`, hidden files included.
std::set<std::string> names_in(const std::filesystem::path& folder);

}  // namespace scenario::testing
