/*
 * Runs the byte channels over the C runtime's low-level _read and _write on the descriptors of
 * stdin and stdout, with no stdio buffer in between.
 */
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <io.h>

#include <climits>
#include <cstdio>

namespace scenario {

void use_binary_standard_streams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

size_t read_standard_input(char* bytes, size_t size) {
  // Capped at INT_MAX because _read returns an int. An error (-1) comes back as 0, like the end of
  // input.
  const int got = _read(_fileno(stdin), bytes, static_cast<unsigned>(size > INT_MAX ? INT_MAX : size));
  return got > 0 ? static_cast<size_t>(got) : 0;
}

bool write_standard_output(std::string_view bytes) {
  while (!bytes.empty()) {
    const int chunk = static_cast<int>(bytes.size() > INT_MAX ? INT_MAX : bytes.size());
    const int sent = _write(_fileno(stdout), bytes.data(), static_cast<unsigned>(chunk));
    // A short write sends the rest again; a failed or empty write ends the loop.
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

}  // namespace scenario
