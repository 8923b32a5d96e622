/*
 * Forks and execs a program with its standard streams on pipes, then feeds and drains them in one
 * poll loop, so a full pipe on one stream does not stall the others. The loop ends when both
 * outputs reach end of file or the deadline passes. The child is then reaped for its status.
 */
#include "launcher/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace launcher_test {

ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                      const std::string& input, int limit_s) {
  ProgramRun run;
  int in_pipe[2], out_pipe[2], err_pipe[2];
  // Close-on-exec drops the original pipe ends at execv, while the copies made by dup2 stay open.
  // Otherwise the child would hold its own input's write end and never see end of file.
  if (pipe2(in_pipe, O_CLOEXEC) || pipe2(out_pipe, O_CLOEXEC) || pipe2(err_pipe, O_CLOEXEC)) {
    return run;
  }
  const pid_t child = fork();
  if (child == 0) {
    dup2(in_pipe[0], STDIN_FILENO);
    dup2(out_pipe[1], STDOUT_FILENO);
    dup2(err_pipe[1], STDERR_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // No display for the child: a run must not open windows on the developer's screen.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  // While the parent held the output write ends, its reads could never return 0.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // If the child exits with input unread, write fails with EPIPE instead of ending the test
  // process.
  signal(SIGPIPE, SIG_IGN);
  size_t written = 0;
  if (input.empty()) {
    close(in_pipe[1]);
    in_pipe[1] = -1;
  }
  if (in_pipe[1] >= 0) fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit_s);
  bool out_open = true, err_open = true;
  while (out_open || err_open) {
    pollfd fds[3] = {{out_pipe[0], short(out_open ? POLLIN : 0), 0},
                     {err_pipe[0], short(err_open ? POLLIN : 0), 0},
                     {in_pipe[1], POLLOUT, 0}};
    const int count = in_pipe[1] >= 0 ? 3 : 2;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      break;
    }
    // The 200 ms timeout brings a silent child back to the deadline check.
    if (poll(fds, count, 200) <= 0) continue;
    char buffer[4096];
    for (int at = 0; at < 2; ++at) {
      if (!(fds[at].revents & (POLLIN | POLLHUP))) continue;
      const ssize_t got = read(fds[at].fd, buffer, sizeof buffer);
      if (got <= 0) {
        (at == 0 ? out_open : err_open) = false;
      } else {
        (at == 0 ? run.out : run.err).append(buffer, size_t(got));
      }
    }
    if (count == 3 && (fds[2].revents & (POLLOUT | POLLERR))) {
      const ssize_t put = write(in_pipe[1], input.data() + written, input.size() - written);
      if (put > 0) written += size_t(put);
      if (put < 0 || written == input.size()) {
        close(in_pipe[1]);
        in_pipe[1] = -1;
      }
    }
  }
  if (in_pipe[1] >= 0) close(in_pipe[1]);
  close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal, such as the SIGKILL above, leaves -1.
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  return run;
}

}  // namespace launcher_test
