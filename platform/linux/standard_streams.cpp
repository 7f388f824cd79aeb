/*
 * Reads standard input and writes standard output as raw bytes, retrying calls a signal
 * interrupts; Linux needs no binary mode.
 */
#include "platform/standard_streams.h"

#include <unistd.h>

#include <cerrno>

namespace scenario {

void use_binary_standard_streams() {}

size_t read_standard_input(char* bytes, size_t size) {
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, bytes, size);
    if (got >= 0) return static_cast<size_t>(got);
    // End of input and any failure other than EINTR both return 0.
    if (errno != EINTR) return 0;
  }
}

bool write_standard_output(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (sent < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A short write sends only part; the loop sends the rest.
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

}  // namespace scenario
