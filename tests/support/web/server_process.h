// For tests and benchmarks: the real qorvweb started on a free port of 127.0.0.1 in a fresh
// folder (records/ and sessions/ inside), its log lines collected as they come.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace web::testing {

using std::chrono::milliseconds;
inline constexpr milliseconds kPatience{30'000};

class ServerProcess {
 public:
  // `arguments` come after --kit, --records, --work and --listen; `folder` is made by the caller.
  ServerProcess(const std::string& binary, const std::string& folder,
                const std::vector<std::string>& arguments);
  ~ServerProcess();  // a server still running is killed
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // False (with the log so far in `log()`) when it did not say where it listens.
  bool Started() const { return port_ != 0; }
  std::uint16_t port() const { return port_; }
  pid_t pid() const { return pid_; }
  std::string records() const { return folder_ + "/records"; }
  std::string sessions() const { return folder_ + "/sessions"; }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // The first log line from `from` on that holds `text`; empty after `timeout`.
  std::optional<std::string> WaitForLine(const std::string& text, std::size_t from = 0,
                                         milliseconds timeout = kPatience);
  std::size_t LineCount();
  std::string log();
  void Signal(int signal);
  // The exit status as waitpid gives it; empty when it is still running after `timeout`.
  std::optional<int> WaitExit(milliseconds timeout = kPatience);

 private:
  void ReadLog(int fd);

  std::string folder_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  std::optional<int> status_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  bool logClosed_ = false;
  std::thread reader_;
};

// Whether process `pid` is gone (reaped), checked until `timeout`.
bool WaitGone(pid_t pid, milliseconds timeout);

// Files in `folder` (names only), sorted.
std::vector<std::string> FilesIn(const std::string& folder);

// A connection to the server's port on 127.0.0.1 from `source`, any address of 127.0.0.0/8 (all
// of them this machine's, each a visitor of its own); -1 when it cannot be made.
int ConnectFrom(const char* source, std::uint16_t port);

struct Exchanged {
  std::string response;
  bool closedByServer = false;  // else `timeout` passed first
};

// Writes `request` to a new connection to the port and reads until the server closes it;
// `then` goes once the response's header is in, as a WebSocket client sends its frames.
Exchanged Exchange(std::uint16_t port, const std::string& request, const std::string& then = {},
                   milliseconds timeout = kPatience);

}  // namespace web::testing
