/*
 * Converts between the editor's view of a source and the compiler's. editor_text_to_source maps
 * UTF-8 text to one Windows-1252 byte per UTF-16 unit, keeping columns aligned. The URI helpers
 * split a URI at its last slash, decode it to a local path or name, and encode a name as a
 * segment. percent_decoded serves both path_of_uri and name_of_uri, and uri_segment is its inverse
 * for a single segment.
 */
#include "tools/lsp/editor_text.h"

#include <cstdio>

#include "source/windows1252.h"

namespace scenario {
namespace {

// The value of one hexadecimal digit in either case; -1 for any other character.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percent_decoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A "%" without two hex digits after it is copied as it is.
    if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 && hex_digit(text[i + 2]) >= 0) {
      // The two digits give one byte: "%2F" is 2*16+15 = 47, "/".
      out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The length of the UTF-8 sequence a lead byte begins; 0 for a byte that begins none.
size_t sequence_length(unsigned char lead) {
  // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up begin no sequence.
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

std::string editor_text_to_source(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      bytes += static_cast<char>(lead);
      ++i;
      continue;
    }
    const size_t length = sequence_length(lead);
    // A bad lead byte, or a sequence cut short by the end of the text, becomes one "?" and
    // consumes only that byte, so the following bytes are read again as leads.
    if (length == 0 || i + length > utf8.size()) {
      bytes += '?';
      ++i;
      continue;
    }
    const std::string_view character = utf8.substr(i, length);
    i += length;
    // C2 80 to C2 9F encode U+0080 to U+009F, whose second byte equals the code point: C2 81 gives
    // the byte 0x81.
    if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0) {
      bytes += character[1];  // U+0080 to U+009F
    } else if (const auto byte = utf8_to_cp1252(character)) {
      bytes += *byte;
    } else {
      // A 4-byte character is two UTF-16 units, so two "?" keep the columns aligned.
      bytes += length == 4 ? "??" : "?";
    }
  }
  return bytes;
}

std::optional<std::string> path_of_uri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  // The scheme is compared exactly, so upper-case letters in it are not accepted.
  if (uri.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  std::string_view rest = uri.substr(kScheme.size());
  // "file://host/path" names a path on another host; only the local one is read.
  if (!rest.empty() && rest.front() != '/') {
    const size_t slash = rest.find('/');
    if (rest.substr(0, slash) != "localhost") return std::nullopt;
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  }
  std::string path = percent_decoded(rest);
  // "/c:/x" is a Windows drive's path.
  if (path.size() >= 3 && path[0] == '/' && path[2] == ':') path.erase(0, 1);
  return path;
}

std::string_view folder_of_uri(std::string_view uri) {
  const size_t slash = uri.rfind('/');
  // The folder keeps no trailing slash and is not decoded; a URI without a slash has an empty
  // folder.
  return slash == std::string_view::npos ? std::string_view() : uri.substr(0, slash);
}

std::string name_of_uri(std::string_view uri) {
  const size_t slash = uri.rfind('/');
  return percent_decoded(slash == std::string_view::npos ? uri : uri.substr(slash + 1));
}

std::string uri_segment(std::string_view name) {
  std::string out;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Only unreserved characters stay as they are; every other byte, each byte of a multibyte
    // UTF-8 character included, becomes "%XX".
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      char escaped[4];
      // Four bytes hold "%XX" and its terminating NUL: a space becomes "%20".
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      out += escaped;
    }
  }
  return out;
}

}  // namespace scenario
