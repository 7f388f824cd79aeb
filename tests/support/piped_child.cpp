/*
 * Runs a child program with its standard input and output on pipes held by the test and its
 * standard error in a file. The constructor spawns it, and write, close_input and read talk to it.
 * wait_for reaps it through wait_for_child and keeps its status in status_. The destructor kills
 * and reaps the child only when status_ is still empty.
 */
#include "support/piped_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "support/child_process.h"
#include "support/run_program.h"

namespace scenario::testing {

PipedChild::PipedChild(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& standard_error_file) {
  int to_child[2];
  int from_child[2];
  if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) throw std::runtime_error("cannot make pipes");
  // A child that has ended must not end the test with SIGPIPE when it is written to.
  ::signal(SIGPIPE, SIG_IGN);
  // ProgramStart builds argv and envp from the test's own environment with no changes.
  ProgramStart start(program, arguments, {});
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  // The child must not keep our pipe ends open. Otherwise closing our input would never give it
  // end of file.
  posix_spawn_file_actions_addclose(&actions, to_child[1]);
  posix_spawn_file_actions_addclose(&actions, from_child[0]);
  // Standard error is truncated on each start, so the file holds only this child's messages.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, standard_error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, start.argv(), start.envp());
  posix_spawn_file_actions_destroy(&actions);
  ::close(to_child[0]);
  ::close(from_child[1]);
  input_ = to_child[1];
  output_ = from_child[0];
  if (failed != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(failed));
}

PipedChild::~PipedChild() {
  close_input();
  if (output_ >= 0) ::close(output_);
  if (!status_) {
    ::kill(pid_, SIGKILL);
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
  }
}

void PipedChild::write(std::string_view bytes) {
  while (!bytes.empty()) {
    // The pipe may accept fewer bytes than asked. The loop writes the rest, and retries when a
    // signal interrupts it.
    const ssize_t sent = ::write(input_, bytes.data(), bytes.size());
    if (sent < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("cannot write to the child: ") + std::strerror(errno));
    }
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
}

void PipedChild::close_input() {
  if (input_ >= 0) ::close(input_);
  input_ = -1;
}

std::string PipedChild::read(std::chrono::milliseconds limit) {
  pollfd ready{output_, POLLIN, 0};
  // A timeout or a poll error returns empty, as the header describes for a limit that passed.
  if (::poll(&ready, 1, static_cast<int>(limit.count())) <= 0) return {};
  char bytes[64 * 1024];
  const ssize_t got = ::read(output_, bytes, sizeof bytes);
  // A read of 0 bytes means the child closed its output, which also returns empty.
  return got > 0 ? std::string(bytes, static_cast<size_t>(got)) : std::string();
}

// status_ is passed along so the destructor can tell whether the child was already reaped.
std::optional<int> PipedChild::wait_for(std::chrono::milliseconds limit) { return wait_for_child(pid_, status_, limit); }

}  // namespace scenario::testing
