/*
 * Runs a program as a child with posix_spawn, its standard input read from /dev/null and its
 * standard error truncated into a file, taking argv and envp from ProgramStart. status_ holds the
 * exit status once the child is reaped, so wait_for, kill and the destructor reap it at most once.
 * A child still running when the object dies is killed and reaped.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>

#include "support/run_program.h"

namespace scenario::testing {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& standard_error_file, const std::vector<std::string>& environment) {
  // start is kept alive across the posix_spawn call that reads its argv and envp.
  ProgramStart start(program, arguments, environment);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, standard_error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // posix_spawn returns an error number rather than setting errno, so that number goes to
  // strerror; the program is not searched on PATH.
  const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, start.argv(), start.envp());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(failed));
}

ChildProcess::~ChildProcess() {
  // A known status means the child is reaped already, so its pid is never signalled again.
  if (!status_) kill();
}

int ChildProcess::kill() {
  if (status_) return *status_;
  ::kill(pid_, SIGKILL);
  int raw = 0;
  ::waitpid(pid_, &raw, 0);
  // A signal maps to 128 plus its number, so SIGKILL (9) gives 137.
  status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return *status_;
}

std::optional<int> wait_for_child(pid_t pid, std::optional<int>& status, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!status) {
    int raw = 0;
    // With WNOHANG, waitpid returns 0 while the child runs. The loop then polls every 10 ms until
    // the limit, and a zero limit checks only once.
    if (::waitpid(pid, &raw, WNOHANG) == pid) {
      status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      break;
    }
    if (std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status;
}

std::optional<int> ChildProcess::wait_for(std::chrono::milliseconds limit) { return wait_for_child(pid_, status_, limit); }

}  // namespace scenario::testing
