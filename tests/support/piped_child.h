#pragma once

// Starts another program of ours with its standard input and output as pipes
// the test writes to and reads from, as an editor drives a language server
// (POSIX systems). Standard error goes to a file.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario::testing {

class PipedChild {
 public:
  PipedChild(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& standard_error_file);
  // A child still running at the end of a test is killed.
  ~PipedChild();
  PipedChild(const PipedChild&) = delete;
  PipedChild& operator=(const PipedChild&) = delete;

  // Writes all of `bytes` to the child's standard input.
  void write(std::string_view bytes);
  void close_input();
  // What the child wrote to standard output within `limit`: at least one byte
  // unless the limit passed or the output ended (then empty).
  std::string read(std::chrono::milliseconds limit);

  // The exit status (128 + the signal for a killed child), or nothing when it is still running after `limit`.
  std::optional<int> wait_for(std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
  int input_ = -1;   // the child's standard input, our end
  int output_ = -1;  // the child's standard output, our end
  std::optional<int> status_;
};

}  // namespace scenario::testing
