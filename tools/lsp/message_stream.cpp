/*
 * Splits a byte stream into message bodies: fill() pulls bytes through read_ into buffer_,
 * header_line() cuts lines from it starting at at_, and next() reads one header and then waits
 * until buffer_ holds the whole body. at_ marks how much of buffer_ has been taken. fill() drops
 * that prefix before appending, so any position kept across a fill must count from at_.
 */
#include "tools/lsp/message_stream.h"

#include <charconv>

#include "compiler/source_checks.h"

namespace scenario {

bool MessageReader::fill() {
  // What was taken goes, so that the buffer holds one message at most.
  buffer_.erase(0, at_);
  at_ = 0;
  char bytes[64 * 1024];
  // A fill reads at most 64 KiB; a longer body takes several fills.
  const size_t got = read_(bytes, sizeof bytes);
  if (got == 0) return false;
  buffer_.append(bytes, got);
  return true;
}

// One header line without its line end ("\r\n", or "\n" alone); none at the end of the input.
std::optional<std::string> MessageReader::header_line() {
  for (;;) {
    const size_t end = buffer_.find('\n', at_);
    if (end != std::string::npos) {
      std::string line = buffer_.substr(at_, end - at_);
      at_ = end + 1;
      // A line ended by "\r\n" and one ended by "\n" alone give the same line.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    if (!fill()) return std::nullopt;
  }
}

std::optional<ReadMessage> MessageReader::next() {
  // Whether a usable Content-Length came, and which.
  bool has_length = false;
  size_t length = 0;
  std::string fault;
  bool any_line = false;
  for (;;) {
    const std::optional<std::string> line = header_line();
    if (!line) return std::nullopt;
    if (line->empty()) {
      // Empty lines before any header line are skipped rather than read as an empty header.
      if (!any_line) continue;  // blank lines between messages
      break;
    }
    any_line = true;
    const size_t colon = line->find(':');
    if (colon == std::string::npos) {
      fault = "a header line without a colon";
      continue;
    }
    // Header names are compared without regard to case, and headers other than Content-Length are
    // ignored.
    if (lower_case(line->substr(0, colon)) != "content-length") continue;
    std::string_view value = std::string_view(*line).substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    size_t parsed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    // The value must be only digits and at most kLargestMessage: "12abc", an empty value or a
    // minus sign all give a fault.
    if (error != std::errc() || end != value.data() + value.size() || parsed > kLargestMessage) {
      fault = "a Content-Length that is not a length up to " + std::to_string(kLargestMessage) + " bytes";
      // A later bad Content-Length cancels an earlier good one, and a later good one wins over an
      // earlier fault.
      has_length = false;
      continue;
    }
    has_length = true;
    length = parsed;
  }
  // No body is skipped, so the next call reads header lines from just after the empty line.
  if (!has_length) return ReadMessage{{}, fault.empty() ? "a header without Content-Length" : fault};
  while (buffer_.size() - at_ < length) {
    // If the input ends partway through a body, that message is dropped.
    if (!fill()) return std::nullopt;
  }
  ReadMessage message{buffer_.substr(at_, length), {}};
  at_ += length;
  return message;
}

std::string framed(std::string_view body) {
  // Content-Length counts the body's bytes, not its characters.
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

}  // namespace scenario
