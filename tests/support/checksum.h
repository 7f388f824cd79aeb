#pragma once

// A checksum that holds a file's bytes in a test: any change of one byte shows.

#include <cstdint>
#include <string_view>

namespace scenario::testing {

// 64-bit FNV-1a.
inline uint64_t fnv1a(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  return hash;
}

}  // namespace scenario::testing
