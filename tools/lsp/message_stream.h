#pragma once

// The language server's messages on a byte stream: each a header of
// "Name: value" lines ended by an empty line, of which Content-Length gives
// the length of the JSON body that follows.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace scenario {

// A message body, or why the bytes before it could not be one.
struct ReadMessage {
  std::string body;
  std::string fault;  // empty for a message; the header's fault otherwise
};

class MessageReader {
 public:
  // `read` fills up to `size` bytes and gives how many; 0 at the end of the input.
  explicit MessageReader(std::function<size_t(char* bytes, size_t size)> read) : read_(std::move(read)) {}

  // The next message; none at the end of the input. A header without a
  // usable Content-Length is given as a fault, and the reading goes on after it.
  std::optional<ReadMessage> next();

 private:
  bool fill();  // more bytes into the buffer; false at the end of the input
  std::optional<std::string> header_line();

  std::function<size_t(char*, size_t)> read_;
  std::string buffer_;
  size_t at_ = 0;
};

// A body with its header, as it goes out.
std::string framed(std::string_view body);

// The largest body taken: an editor's sources are far smaller, and a larger
// length is a damaged header rather than a message to wait for.
inline constexpr size_t kLargestMessage = size_t{256} << 20;

}  // namespace scenario
