// qorvweb's cost per session: 32 visitors (WebSocket clients, no browser) work whole forms at
// once against the release server and qorvapp. Memory is read from /proc while all 32 sit in
// the form; processor time is the server's own (utime + stime) and its reaped programs'
// (cutime + cstime) over the whole run, divided by the sessions. Several runs give min,
// median and max.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <boost/asio/io_context.hpp>

#include "tests/support/web/form_cues.h"
#include "tests/support/web/server_process.h"
#include "tests/support/web/visitor.h"

namespace {

using web::testing::Cue;
using web::testing::CueKind;
using Clock = std::chrono::steady_clock;

constexpr int kSessions = 32;
constexpr int kRuns = 5;

// The number after "VmRSS:" is read by stol, which skips the padding before it and stops at the
// unit. A process without such a line, or one already gone, counts as 0 and lowers a sum instead
// of ending the run.
long RssKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return 0;
}

// utime, stime, cutime, cstime in milliseconds.
struct Times {
  double own = 0;
  double children = 0;
};

// The second field of stat is the command's name in parentheses, which may itself hold spaces or a
// ')', so counting starts after the last ')'. The first word read is then field 3; the loop passes
// over fields 3 to 13, which leaves utime, field 14, as the next.
Times TimesOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string skip;
  for (int i = 3; i < 14; ++i) fields >> skip;
  double utime = 0, stime = 0, cutime = 0, cstime = 0;
  fields >> utime >> stime >> cutime >> cstime;
  // The kernel counts these times in clock ticks: at 100 ticks a second one tick is 10 ms, so 7
  // ticks give 70 ms.
  const double tick = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  return {(utime + stime) * tick, (cutime + cstime) * tick};
}

// Handlers of `io` run only inside this loop, in slices of 10 ms, with `done` asked between them.
// An io_context that has run out of work stays stopped, and without restart() the next run_for
// would return at once.
bool RunUntil(boost::asio::io_context& io, const std::function<bool()>& done) {
  const Clock::time_point end = Clock::now() + std::chrono::seconds(120);
  while (!done()) {
    if (Clock::now() >= end) return false;
    io.restart();
    io.run_for(std::chrono::milliseconds(10));
  }
  return true;
}

// idleKiB is for the whole server, the other four are per session. OneRun fills the fields by
// position, so their order must match the list there.
struct Run {
  double idleKiB, serverKiB, programKiB, serverMs, programMs;
};

bool OneRun(Run& run) {
  std::string pattern = (std::filesystem::temp_directory_path() / "qorvweb-bench-XXXXXX").string();
  // mkdtemp writes the folder's final name over the X's, so it needs the string's own writable
  // buffer.
  const std::string folder = mkdtemp(pattern.data());
  // Every visitor comes from 127.0.0.1: the limits per address are lifted to the whole.
  const std::string all = std::to_string(2 * kSessions);
  web::testing::ServerProcess server(QORVWEB_BINARY, folder,
                                     {"--sessions", std::to_string(kSessions), "--address-requests", all,
                                      "--address-sessions", all, "--address-records", all});
  if (!server.Started()) return false;
  const long idleKiB = RssKiB(server.pid());
  const Times before = TimesOf(server.pid());
  boost::asio::io_context io;
  const auto examples = application::testing::WorkedExamples();
  int held = 0;
  std::vector<std::shared_ptr<web::testing::Visitor>> visitors;
  for (int i = 0; i < kSessions; ++i) {
    auto visitor = std::make_shared<web::testing::Visitor>(
        io, server.port(), web::testing::FormCues(examples[i % 3]), server.origin());
    // `step` belongs to each visitor's own copy of the lambda, so a visitor is held and counted
    // once, at its first Step cue; later ones let it pass.
    visitor->atCue = [&held, step = false](web::testing::Visitor&, const Cue& cue) mutable {
      if (cue.kind != CueKind::Step || step) return true;
      step = true;
      ++held;
      return false;
    };
    visitor->Start();
    visitors.push_back(visitor);
  }
  if (!RunUntil(io, [&] { return held == kSessions; })) return false;
  long programsKiB = 0;
  for (int i = 1; i <= kSessions; ++i) {
    const auto line = server.WaitForLine("session " + std::to_string(i) + " start");
    if (!line) return false;
    // The 8 is the length of "program ", after which the line gives the program's process id.
    programsKiB += RssKiB(std::stoi(line->substr(line->rfind("program ") + 8)));
  }
  const long heldKiB = RssKiB(server.pid());
  for (const auto& visitor : visitors) visitor->Resume();
  if (!RunUntil(io, [&] {
        return std::all_of(visitors.begin(), visitors.end(), [](const auto& v) { return v->closed(); });
      })) {
    return false;
  }
  // cutime and cstime take in a child only once the server has waited for it, so the second
  // reading of the times comes after every session's end.
  for (int i = 1; i <= kSessions; ++i) {
    if (!server.WaitForLine("session " + std::to_string(i) + " end: finished")) return false;
  }
  const Times after = TimesOf(server.pid());
  // With 8000 KiB idle and 14400 KiB held, the server's share is 6400 / 32 = 200 KiB a session.
  run = {static_cast<double>(idleKiB), static_cast<double>(heldKiB - idleKiB) / kSessions,
         static_cast<double>(programsKiB) / kSessions, (after.own - before.own) / kSessions,
         (after.children - before.children) / kSessions};
  std::filesystem::remove_all(folder);
  return true;
}

// Needs at least one value. With five runs index 2 is the true median; an even number would give
// the upper of the middle two.
void Report(const char* what, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::printf("%-44s min %8.1f  median %8.1f  max %8.1f\n", what, values.front(), values[values.size() / 2],
              values.back());
}

}  // namespace

int main() {
  std::vector<double> idleKiB, serverKiB, programKiB, serverMs, programMs;
  for (int r = 0; r < kRuns; ++r) {
    Run run{};
    if (!OneRun(run)) {
      std::fprintf(stderr, "web_session_bench: run %d did not complete\n", r + 1);
      return 1;
    }
    idleKiB.push_back(run.idleKiB);
    serverKiB.push_back(run.serverKiB);
    programKiB.push_back(run.programKiB);
    serverMs.push_back(run.serverMs);
    programMs.push_back(run.programMs);
  }
  std::printf("qorvweb, %d sessions at once working whole forms, %d runs\n", kSessions, kRuns);
  Report("server memory without sessions (KiB of RSS)", idleKiB);
  Report("server memory per session (KiB of RSS)", serverKiB);
  Report("qorvapp memory per session (KiB of RSS)", programKiB);
  Report("server processor per session (ms)", serverMs);
  Report("qorvapp processor per session (ms)", programMs);
  return 0;
}
