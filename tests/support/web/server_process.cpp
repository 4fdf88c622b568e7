/*
 * Runs the server as a child process whose stderr goes into a pipe, and talks to it over plain
 * sockets. A reader thread cuts the pipe's bytes into lines; it shares lines_ and logClosed_ with
 * the waiting methods under mutex_ and wakes them through changed_. The constructor waits for the
 * line that names the port, so a started object can be connected to at once. The destructor ends
 * the process first and joins the reader after.
 */
#include "tests/support/web/server_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace web::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Gives 0 when the marker is absent. The number ends at the first character that is not a digit,
// so text after the port does no harm.
std::uint16_t PortIn(const std::string& line) {
  const std::string marker = "listening on http://127.0.0.1:";
  const std::size_t at = line.find(marker);
  return at == std::string::npos ? 0 : static_cast<std::uint16_t>(std::stoi(line.substr(at + marker.size())));
}

void SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the loop. With MSG_NOSIGNAL a connection closed
    // by the peer gives an error here instead of a SIGPIPE that would end the test.
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

ServerProcess::ServerProcess(const std::string& binary, const std::string& folder,
                             const std::vector<std::string>& arguments)
    : folder_(folder) {
  // Port 0 lets the kernel choose a free port, which is why the real one has to be read from the
  // log.
  std::vector<std::string> argv = {binary,      "--kit",    QORV_SOURCE_ROOT "/kit",
                                   "--records", records(),  "--work",
                                   sessions(),  "--listen", "127.0.0.1:0"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  int log[2];
  // Close-on-exec keeps the pipe's own descriptors out of the server; the copy dup2 makes as
  // descriptor 2 lacks the flag and stays open.
  if (pipe2(log, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(log[1], 2);
    std::vector<char*> pointers;
    for (std::string& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    execv(pointers[0], pointers.data());
    // Reached only when execv fails. _exit skips the exit handlers inherited from the test
    // process.
    _exit(127);
  }
  // While the parent held this write end, the reader would not see end of file after the server's
  // exit.
  close(log[1]);
  reader_ = std::thread([this, fd = log[0]] { ReadLog(fd); });
  if (const std::optional<std::string> line = WaitForLine("listening on")) port_ = PortIn(*line);
}

ServerProcess::~ServerProcess() {
  // A stored status means the process is already reaped and its pid may belong to another, so it
  // is not signalled.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    WaitExit();
  }
  if (reader_.joinable()) reader_.join();
}

void ServerProcess::ReadLog(int fd) {
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // pending keeps an unfinished line between reads: "liste" and then "ning\n" become one entry.
    pending.append(buffer, static_cast<std::size_t>(n));
    std::lock_guard lock(mutex_);
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      lines_.push_back(pending.substr(0, end));
    }
    changed_.notify_all();
  }
  close(fd);
  std::lock_guard lock(mutex_);
  logClosed_ = true;
  changed_.notify_all();
}

std::optional<std::string> ServerProcess::WaitForLine(const std::string& text, std::size_t from,
                                                      milliseconds timeout) {
  std::unique_lock lock(mutex_);
  std::optional<std::string> found;
  // Each wake searches again from `from`. A closed log also ends the wait, so a server that dies
  // early does not cost the whole timeout. Passing an earlier LineCount() as `from` leaves older
  // lines out.
  changed_.wait_for(lock, timeout, [&] {
    for (std::size_t i = from; i < lines_.size(); ++i) {
      if (lines_[i].find(text) != std::string::npos) {
        found = lines_[i];
        return true;
      }
    }
    return logClosed_;
  });
  return found;
}

std::size_t ServerProcess::LineCount() {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

std::string ServerProcess::log() {
  std::lock_guard lock(mutex_);
  std::string text;
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}

void ServerProcess::Signal(int signal) { kill(pid_, signal); }

std::optional<int> ServerProcess::WaitExit(milliseconds timeout) {
  const Clock::time_point end = Clock::now() + timeout;
  while (!status_) {
    int status = 0;
    // A child can be reaped just once, so the status is kept and later calls return it without
    // asking again.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = status;
      break;
    }
    if (Clock::now() >= end) break;
    // The log closes when the server exits; until then wait on it, not on a clock.
    std::unique_lock lock(mutex_);
    // The log can close slightly before the process can be reaped, or stay open in another
    // process; the 20 ms limit leads back to waitpid in the second case.
    changed_.wait_for(lock, milliseconds(20), [&] { return logClosed_; });
  }
  return status_;
}

bool WaitGone(pid_t pid, milliseconds timeout) {
  const Clock::time_point end = Clock::now() + timeout;
  // Signal 0 delivers nothing and only tests that the pid exists. An exited process not yet reaped
  // still counts as existing.
  while (kill(pid, 0) == 0 || errno != ESRCH) {
    if (Clock::now() >= end) return false;
    usleep(1000);
  }
  return true;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error_code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

int ConnectFrom(const char* source, std::uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  sockaddr_in to = from;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The source port stays 0, so the kernel picks one; binding the address is what makes the server
  // see `source` as the peer.
  if (inet_pton(AF_INET, source, &from.sin_addr) != 1 ||
      bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

Exchanged Exchange(std::uint16_t port, const std::string& request, const std::string& then,
                   milliseconds timeout) {
  Exchanged exchanged;
  const int fd = ConnectFrom("127.0.0.1", port);
  if (fd < 0) return exchanged;
  SendAll(fd, request);
  bool thenSent = then.empty();
  const Clock::time_point end = Clock::now() + timeout;
  char buffer[4096];
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    // What is left is computed anew on each pass, so a server that sends in small pieces cannot
    // stretch the timeout.
    const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
    if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) break;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
      exchanged.closedByServer = true;
      break;
    }
    exchanged.response.append(buffer, static_cast<std::size_t>(n));
    // The search covers the whole response so far, since the blank line may be split between two
    // reads.
    if (!thenSent && exchanged.response.find("\r\n\r\n") != std::string::npos) {
      SendAll(fd, then);
      thenSent = true;
    }
  }
  close(fd);
  return exchanged;
}

}  // namespace web::testing
