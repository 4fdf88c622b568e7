// Processor time of a program waiting at a key poll for 10 seconds on the terminal host: the
// poll loop of the DOS programs (an empty poll, then AwaitInput), run in a pseudo-terminal and
// measured with getrusage around the loop. The budget is 1% of one processor.
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/host/terminal/terminal_host.h"

namespace {

constexpr auto kIdle = std::chrono::seconds(10);

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// In the pseudo-terminal: poll the keyboard like the programs do, report the processor time.
[[noreturn]] void Idle(int resultFd) {
  platform::Machine machine;
  std::string error;
  auto host = platform::terminal::OpenTerminalHost(machine, error);
  if (!host) _exit(2);
  const platform::Clock& clock = host->clock();
  const double cpuBefore = CpuSeconds();
  const platform::Nanoseconds start = clock.Monotonic();
  std::uint64_t polls = 0;
  while (clock.Monotonic() - start < kIdle) {
    if (!machine.keyboard.Take()) host->AwaitInput(platform::kIdlePollWait);
    ++polls;
  }
  const double cpu = CpuSeconds() - cpuBefore;
  const double wall = std::chrono::duration<double>(clock.Monotonic() - start).count();
  host.reset();
  const std::string report = std::to_string(cpu) + " " + std::to_string(wall) + " " + std::to_string(polls);
  [[maybe_unused]] const ssize_t written = write(resultFd, report.data(), report.size());
  _exit(0);
}

}  // namespace

int main() {
  int result[2];
  if (pipe(result) != 0) return 1;
  winsize size{25, 80, 0, 0};
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return 1;
  if (pid == 0) Idle(result[1]);
  close(result[1]);
  char buffer[4096];
  pollfd fd{master, POLLIN, 0};
  while (poll(&fd, 1, 1000) >= 0 && read(master, buffer, sizeof buffer) > 0) {}
  const ssize_t got = read(result[0], buffer, sizeof buffer - 1);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got <= 0) {
    std::fprintf(stderr, "terminal_idle_bench: the idle program did not report\n");
    return 1;
  }
  buffer[got] = '\0';
  double cpu = 0, wall = 0;
  unsigned long long polls = 0;
  std::sscanf(buffer, "%lf %lf %llu", &cpu, &wall, &polls);
  const double percent = 100 * cpu / wall;
  std::printf(
      "idle key poll: %.1f s waited, %llu polls, %.1f ms of processor = %.3f%% of one processor (budget 1%%: "
      "%s)\n",
      wall, polls, cpu * 1000, percent, percent < 1.0 ? "met" : "OVER");
  return 0;
}
