/*
 * Finds the running executable through /proc/self/exe and cuts off its file name to get its
 * folder.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/start_folder.h"

namespace scenario {

std::string executable_path() {
  std::string target(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
  // readlink adds no terminator; a length filling the buffer may be cut short, so it is refused.
  if (length <= 0 || static_cast<size_t>(length) >= target.size()) {
    throw FileError("locate", "/proc/self/exe", length <= 0 ? std::strerror(errno) : "path too long");
  }
  target.resize(static_cast<size_t>(length));
  return target;
}

std::string executable_folder() {
  const std::string path = executable_path();
  const size_t slash = path.find_last_of('/');
  // Example: /opt/tool/build gives /opt/tool; /build, whose only slash is first, gives /.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace scenario
