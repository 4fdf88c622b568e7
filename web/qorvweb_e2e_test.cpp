// qorvweb end to end: the real server on a free port, the real qorvapp behind it, and visitors
// without a browser (a WebSocket client reading the screen with libvterm) or raw bytes.
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <boost/asio/io_context.hpp>

#include "tests/support/application/stand_in_kit.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/web/form_cues.h"
#include "tests/support/web/record_name.h"
#include "tests/support/web/server_process.h"
#include "tests/support/web/visitor.h"

namespace web {
namespace {

using application::testing::WorkedExample;
using std::chrono::milliseconds;
using testing::Cue;
using testing::CueKind;
using testing::Exchange;
using testing::FilesIn;
using testing::kPatience;
using testing::ServerProcess;
using testing::Visitor;
using Clock = std::chrono::steady_clock;

// Both the limit given to the server and the number of visitors in the full-house test. The
// expected record counts are worked out from it too.
constexpr int kSessions = 32;

std::string Upgrade(std::uint16_t port, const std::string& origin, const std::string& host = "127.0.0.1",
                    const std::string& target = "/session") {
  return "GET " + target + " HTTP/1.1\r\nHost: " + host + ":" + std::to_string(port) +
         "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
         "Sec-WebSocket-Version: 13\r\n" +
         (origin.empty() ? "" : "Origin: " + origin + "\r\n") + "\r\n";
}

// A request without a body: the blank line ends it whatever the method, so the POST case needs no
// length header.
std::string Get(std::uint16_t port, const std::string& target, const std::string& method = "GET") {
  return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
}

// A masked client frame of at most 65,535 bytes: FIN, `opcode`, the payload.
std::string Frame(std::uint8_t opcode, const std::string& payload) {
  // 0x80 is the FIN bit, so opcode 0x1 gives the byte 0x81: a text message complete in one frame.
  std::string frame(1, static_cast<char>(0x80 | opcode));
  if (payload.size() < 126) {
    // Here 0x80 is the mask bit, which a client must set. The low seven bits hold the length
    // itself up to 125.
    frame += static_cast<char>(0x80 | payload.size());
  } else {
    // A length field of 126 says that a 16-bit length follows, high byte first. A payload of 2000
    // bytes (0x07D0) gives FE 07 D0.
    frame += static_cast<char>(0x80 | 126);
    frame += static_cast<char>(payload.size() >> 8);
    frame += static_cast<char>(payload.size() & 0xFF);
  }
  frame += std::string(4, '\0');  // a zero mask leaves the payload as it is
  return frame + payload;
}

// The program's pid from the session's start line in the log.
pid_t ProgramOf(const std::string& startLine) {
  // The 8 is the length of "program " with its space. The last occurrence is taken, and stoi stops
  // at the first character after the digits. The line must hold that word, so callers pass a start
  // line.
  return static_cast<pid_t>(std::stoi(startLine.substr(startLine.rfind("program ") + 8)));
}

// A process's environment, sorted.
std::vector<std::string> EnvironmentOf(const std::string& proc) {
  std::vector<std::string> environment;
  const std::string bytes = application::testing::ReadFile(proc + "/environ");
  for (std::size_t at = 0; at < bytes.size(); at = bytes.find('\0', at) + 1) {
    environment.push_back(bytes.substr(at, bytes.find('\0', at) - at));
  }
  std::sort(environment.begin(), environment.end());
  return environment;
}

// Each limit's soft and hard value are both `value`.
void ExpectLimits(const std::string& proc, const std::vector<std::pair<std::string, std::string>>& expected) {
  const std::string limits = application::testing::ReadFile(proc + "/limits");
  for (const auto& [name, value] : expected) {
    std::istringstream line(limits.substr(limits.find(name) + name.size()));
    std::string soft, hard;
    line >> soft >> hard;
    EXPECT_EQ(soft + " " + hard, value + " " + value) << name << "\n" << limits;
  }
}

class QorvWebEndToEnd : public ::testing::Test {
 protected:
  ~QorvWebEndToEnd() override { server_.reset(); }

  void StartServer(const std::vector<std::string>& arguments = {}) {
    server_ = std::make_unique<ServerProcess>(QORVWEB_BINARY, folder_, arguments);
    ASSERT_TRUE(server_->Started()) << server_->log();
  }

  // Starts a visitor that works through `cues`; with no cues it only connects, and the test sends
  // by hand.
  std::shared_ptr<Visitor> NewVisitor(std::vector<Cue> cues, std::string origin = {}) {
    // An empty origin stands for the server's own, so this helper cannot make a visitor without
    // one. Tests of a missing origin use Upgrade and Exchange instead.
    auto visitor = std::make_shared<Visitor>(io_, server_->port(), std::move(cues),
                                             origin.empty() ? server_->origin() : origin);
    visitor->Start();
    return visitor;
  }

  // Runs the visitors' thread until `done` holds; false when patience ran out first.
  bool RunUntil(const std::function<bool()>& done, milliseconds timeout = kPatience) {
    // The steady clock keeps the deadline right when the system time is changed. `done` is tested
    // before the deadline, so a condition met during the last slice still counts as success.
    const Clock::time_point end = Clock::now() + timeout;
    while (!done()) {
      if (Clock::now() >= end) return false;
      // run_for leaves the context stopped once it has run out of work, and every later run would
      // then return at once. The short slices let `done` be looked at about every 10 ms.
      io_.restart();
      io_.run_for(milliseconds(10));
    }
    return true;
  }

  // A visitor with an error counts as ended as well. The wait then stops early, and the checks
  // after it can print the error instead of running into the time-out.
  static bool AllClosed(const std::vector<std::shared_ptr<Visitor>>& visitors) {
    return std::all_of(visitors.begin(), visitors.end(),
                       [](const auto& v) { return v->closed() || !v->error().empty(); });
  }

  // The sessions folder must be empty, so a test calls this only after its visitors have ended.
  // The server's log is printed when something remains.
  void ExpectNothingLeft() {
    EXPECT_EQ(FilesIn(server_->sessions()), std::vector<std::string>()) << server_->log();
  }

  test_support::ScratchFolder scratch_;
  std::string folder_ = scratch_.path().string();
  std::unique_ptr<ServerProcess> server_;
  boost::asio::io_context io_;
};

// Holds a visitor at the first cue of `kind`.
std::function<bool(Visitor&, const Cue&)> HoldAt(CueKind kind, int& held) {
  // `kind` is copied because the callback outlives this call; `held` is a reference, so the
  // caller's counter must live as long as the visitor may reach a cue.
  return [kind, &held](Visitor&, const Cue& cue) {
    if (cue.kind != kind) return true;
    // Returning false stops the visitor here until Resume is called. The count lets RunUntil wait
    // for several visitors to arrive.
    ++held;
    return false;
  };
}

TEST_F(QorvWebEndToEnd, ServesThePageAndNothingElse) {
  StartServer();
  struct Case {
    std::string request;
    std::string status;
    std::string body;
  };
  const std::uint16_t port = server_->port();
  const std::vector<Case> cases = {
      {Get(port, "/"), "HTTP/1.1 200", "your answers go to the QOrV group"},
      {Get(port, "/?from=mail"), "HTTP/1.1 200", "xterm.js"},
      {Get(port, "/xterm.js"), "HTTP/1.1 200", "Terminal"},
      {Get(port, "/kit-mono.ttf"), "HTTP/1.1 200", "font/ttf"},
      {Get(port, "/../kit/qorvapp.ans"), "HTTP/1.1 404", ""},
      {Get(port, "/index.html"), "HTTP/1.1 404", ""},
      {Get(port, "/session"), "HTTP/1.1 404", ""},
      {Get(port, "/", "POST"), "HTTP/1.1 405", ""},
      {Get(port, "/", "HEAD"), "HTTP/1.1 200", "Content-Length: "},
      {Get(port, "/favicon.ico"), "HTTP/1.1 204", "Cache-Control"},
  };
  for (const Case& c : cases) {
    const std::string response = Exchange(port, c.request).response;
    EXPECT_EQ(response.substr(0, c.status.size()), c.status) << c.request;
    EXPECT_NE(response.find(c.body), std::string::npos) << c.request;
  }
}

// 32 visitors at once, each working a whole form; while all 32 are in, the 33rd is turned away.
TEST_F(QorvWebEndToEnd, ThirtyTwoFormsAtOnceAndTheNextIsRefused) {
  const std::string many = std::to_string(2 * kSessions);
  StartServer(
      {"--sessions", std::to_string(kSessions), "--address-requests", many, "--address-sessions", many});
  const std::vector<WorkedExample> examples = application::testing::WorkedExamples();
  int held = 0;
  std::vector<std::shared_ptr<Visitor>> visitors;
  for (int i = 0; i < kSessions; ++i) {
    visitors.push_back(std::make_shared<Visitor>(io_, server_->port(), testing::FormCues(examples[i % 3]),
                                                 server_->origin()));
    visitors.back()->atCue = HoldAt(CueKind::Start, held);
    visitors.back()->Start();
  }
  ASSERT_TRUE(RunUntil([&] { return held == kSessions; })) << held << " at the start\n" << server_->log();

  const std::string page = Exchange(server_->port(), Get(server_->port(), "/")).response;
  EXPECT_EQ(page.substr(0, 12), "HTTP/1.1 503") << page;
  EXPECT_NE(page.find("try again in a few minutes"), std::string::npos) << page;
  const std::string refused = Exchange(server_->port(), Upgrade(server_->port(), server_->origin())).response;
  EXPECT_EQ(refused.substr(0, 12), "HTTP/1.1 503") << refused;

  for (const auto& visitor : visitors) visitor->Resume();
  ASSERT_TRUE(RunUntil([&] { return AllClosed(visitors); })) << server_->log();
  std::set<std::string> named;
  for (const auto& visitor : visitors) {
    EXPECT_TRUE(visitor->allCuesDone()) << visitor->error() << "\n" << visitor->screen().Text();
    ASSERT_TRUE(visitor->reason().starts_with("Received as ")) << visitor->reason() << "\n" << server_->log();
    const std::string name = visitor->reason().substr(12);
    named.insert(name);
    // The visitor's own copy, in code page 437 and in UTF-8 (the same for these answers).
    const std::string record = application::testing::ReadFile(server_->records() + "/" + name);
    std::string bytes;
    for (const char c : record)
      bytes += (bytes.empty() ? "" : ",") + std::to_string(static_cast<unsigned char>(c));
    EXPECT_NE(visitor->notice().find("\"received\": \"" + name + "\""), std::string::npos)
        << visitor->notice();
    EXPECT_NE(visitor->notice().find("\"cp437\": [" + bytes + "]"), std::string::npos) << visitor->notice();
  }
  EXPECT_EQ(named.size(), static_cast<std::size_t>(kSessions));
  std::map<std::string, int> byContent;
  for (const std::string& file : FilesIn(server_->records())) {
    EXPECT_TRUE(testing::IsRecordName(file)) << file;
    EXPECT_TRUE(named.contains(file)) << file;
    ++byContent[application::testing::ReadFile(server_->records() + "/" + file)];
  }
  for (int e = 0; e < 3; ++e) {
    EXPECT_EQ(byContent[application::testing::RecordBytes(examples[e].lines)], (kSessions - e + 2) / 3)
        << "role " << e;
  }
  EXPECT_EQ(byContent.size(), 3u);
  ExpectNothingLeft();
}

TEST_F(QorvWebEndToEnd, AVisitorWhoLeavesMidFormLeavesNothing) {
  StartServer();
  int held = 0;
  std::vector<Cue> cues = testing::FormCues(application::testing::WorkedExamples()[0]);
  auto visitor = NewVisitor(cues);
  // Lets the visitor go on until six cues are done, then counts it and holds it: the comma
  // expression raises `held` and yields false. Setting this after NewVisitor is in time, because
  // no handler runs before RunUntil.
  visitor->atCue = [&held](Visitor& v, const Cue&) { return v.cuesDone() < 6 || (++held, false); };
  ASSERT_TRUE(RunUntil([&] { return held == 1; })) << visitor->screen().Text() << server_->log();
  // The server numbers its sessions from 1, and this visitor is the first. The line is needed for
  // the program's pid.
  const std::optional<std::string> start = server_->WaitForLine("session 1 start");
  ASSERT_TRUE(start) << server_->log();
  visitor->Cut();
  // The program has to end soon after the connection is cut, so the wait is one second and not the
  // usual patience.
  EXPECT_TRUE(testing::WaitGone(ProgramOf(*start), milliseconds(1000))) << server_->log();
  EXPECT_TRUE(server_->WaitForLine("session 1 end: visitor left")) << server_->log();
  // A half-filled form must not reach the records folder, not even as a partial file.
  EXPECT_EQ(FilesIn(server_->records()), std::vector<std::string>());
  ExpectNothingLeft();
}

// Every answer 200 characters long: a record of about 5,000 bytes, over a page of memory.
WorkedExample LongAnswers(WorkedExample example) {
  for (std::size_t step = 0; step < example.answers.size(); ++step) {
    for (std::string& answer : example.answers[step])
      answer = std::string(200, static_cast<char>('a' + step));
  }
  return example;
}

// The session folders on a file system of their own, with room for the kit's five screens
// (a page each) and one more page: a record of more than one page finds the disk full.
class TinyDisk {
 public:
  explicit TinyDisk(const std::string& folder) : folder_(folder) {
    std::filesystem::create_directories(folder);
    mounted_ =
        mount("qorvweb-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=24k,mode=0700") == 0;
  }
  ~TinyDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  TinyDisk(const TinyDisk&) = delete;
  TinyDisk& operator=(const TinyDisk&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

struct CutShortCase {
  const char* name;
  bool tinyDisk;
  std::vector<std::string> options;
  const char* reason;
  const char* logWords;
};

class QorvWebCutShortRecords : public QorvWebEndToEnd, public ::testing::WithParamInterface<CutShortCase> {};

// A write cut short by the record limit or a full disk ends qorvapp through its failure
// report, with status 0 and part of the record on disk: nothing of it is kept and the page
// says why nothing was sent.
TEST_P(QorvWebCutShortRecords, AreNeverKept) {
  std::optional<TinyDisk> disk;
  if (GetParam().tinyDisk) {
    disk.emplace(folder_ + "/sessions");
    if (!disk->mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  StartServer(GetParam().options);
  auto visitor = NewVisitor(testing::FormCues(LongAnswers(application::testing::WorkedExamples()[0])));
  ASSERT_TRUE(RunUntil([&] { return visitor->screen().Text().find("Hit any key") != std::string::npos; }))
      << visitor->screen().Text() << server_->log();
  EXPECT_NE(visitor->screen().Text().find("Disk full in module QORVAPP"), std::string::npos);
  // The report drops keys typed during its short pause: a key is typed until one is taken.
  ASSERT_TRUE(RunUntil([&] {
    if (!visitor->closed()) visitor->Send("k ");
    return visitor->closed();
  })) << visitor->error()
      << server_->log();
  EXPECT_EQ(visitor->reason(), GetParam().reason);
  EXPECT_EQ(visitor->notice(), "");
  const std::optional<std::string> end = server_->WaitForLine("session 1 end");
  ASSERT_TRUE(end) << server_->log();
  EXPECT_TRUE(end->starts_with(std::string("qorvweb: session 1 end: ") + GetParam().logWords)) << *end;
  EXPECT_EQ(end->find("; record "), std::string::npos) << *end;
  EXPECT_EQ(FilesIn(server_->records()), std::vector<std::string>());
  // Nothing of the door's own advice or paths reaches the page.
  EXPECT_EQ(visitor->screen().Text().find("iconv"), std::string::npos) << visitor->screen().Text();
  EXPECT_EQ(visitor->screen().Text().find(folder_), std::string::npos) << visitor->screen().Text();
  ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, QorvWebCutShortRecords,
    ::testing::Values(CutShortCase{"RecordLimit",
                                   false,
                                   {"--record-limit", "1024"},
                                   "Nothing was sent: the answers are longer than a record may be.",
                                   "record limit"},
                      CutShortCase{"FullDisk",
                                   true,
                                   {},
                                   "Nothing was sent: the server's disk is full; please try again later.",
                                   "disk full"}),
    [](const ::testing::TestParamInfo<CutShortCase>& cut) { return cut.param.name; });

struct ClosingScreenCase {
  const char* name;
  std::vector<std::string> options;
  std::function<void(Visitor&, ServerProcess&)> leave;
  const char* logWords;
};

class QorvWebClosingScreen : public QorvWebEndToEnd,
                             public ::testing::WithParamInterface<ClosingScreenCase> {};

// The closing screen says the record is on disk: from there on it is kept, however the session
// ends: the tab closed, the visitor idle, the server stopping.
TEST_P(QorvWebClosingScreen, KeepsTheRecordHoweverTheSessionEnds) {
  StartServer(GetParam().options);
  const WorkedExample example = application::testing::WorkedExamples()[1];
  int held = 0;
  auto visitor = NewVisitor(testing::FormCues(example));
  visitor->atCue = HoldAt(CueKind::Closing, held);
  ASSERT_TRUE(RunUntil([&] { return held == 1; })) << visitor->screen().Text() << server_->log();
  GetParam().leave(*visitor, *server_);
  const std::optional<std::string> end = server_->WaitForLine("session 1 end");
  ASSERT_TRUE(end) << server_->log();
  EXPECT_TRUE(end->starts_with(std::string("qorvweb: session 1 end: ") + GetParam().logWords)) << *end;
  const std::vector<std::string> records = FilesIn(server_->records());
  ASSERT_EQ(records.size(), 1u) << server_->log();
  EXPECT_NE(end->find("; record " + records[0]), std::string::npos) << *end;
  EXPECT_EQ(application::testing::ReadFile(server_->records() + "/" + records[0]),
            application::testing::RecordBytes(example.lines));
  RunUntil([&] { return AllClosed({visitor}); });
  EXPECT_NE(visitor->notice().find("\"received\": \"" + records[0] + "\""), std::string::npos)
      << visitor->notice();
  if (visitor->closed()) {
    EXPECT_EQ(visitor->reason(), "Received as " + records[0]);
  }
  ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, QorvWebClosingScreen,
    ::testing::Values(
        ClosingScreenCase{"TabClosed", {}, [](Visitor& v, ServerProcess&) { v.Cut(); }, "visitor left"},
        ClosingScreenCase{"Idle", {"--idle", "5"}, [](Visitor&, ServerProcess&) {}, "idle time-out"},
        ClosingScreenCase{"ServerStops",
                          {},
                          [](Visitor&, ServerProcess& server) { server.Signal(SIGTERM); },
                          "server stopping"}),
    [](const ::testing::TestParamInfo<ClosingScreenCase>& end) { return end.param.name; });

// Whatever the visitor sends, the program runs alone: a folder of its own holding the five
// screens, the fixed environment, its own session on an 80×25 terminal, and the limits.
TEST_F(QorvWebEndToEnd, TheProgramRunsInAFolderOfItsOwnWithTheFixedEnvironmentAndLimits) {
  StartServer({"--cpu-limit", "77", "--record-limit", "5000"});
  auto visitor = NewVisitor({});
  ASSERT_TRUE(RunUntil([&] { return visitor->opened(); })) << visitor->error();
  visitor->Send("kHOME=/etc PATH=/tmp ../../x\r");
  const std::optional<std::string> start = server_->WaitForLine("session 1 start");
  ASSERT_TRUE(start) << server_->log();
  const std::string proc = "/proc/" + std::to_string(ProgramOf(*start));
  const std::filesystem::path folder = std::filesystem::read_symlink(proc + "/cwd");
  EXPECT_EQ(folder.parent_path(), std::filesystem::path(server_->sessions()));
  EXPECT_TRUE(folder.filename().string().starts_with("session-")) << folder;
  EXPECT_EQ(FilesIn(folder.string()), (std::vector<std::string>{"qorvapp.ans", "qorvbar.ans", "qorvdone.ans",
                                                                "qorvend.ans", "qorvstrt.ans"}));
  const std::vector<std::string> environment = EnvironmentOf(proc);
  EXPECT_EQ(environment,
            (std::vector<std::string>{"COLORTERM=truecolor", "HOME=" + folder.string(), "LANG=C.UTF-8",
                                      "PATH=/usr/bin:/bin", "QORV_DOOR_FD=4", "TERM=xterm-256color"}));
  ExpectLimits(proc, {{"Max cpu time", "77"}, {"Max file size", "5000"}, {"Max core file size", "0"}});
  // Its own session, led by itself, with the terminal as its controlling one.
  const std::string stat = application::testing::ReadFile(proc + "/stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string state, parent, group, session;
  fields >> state >> parent >> group >> session;
  EXPECT_EQ(session, std::to_string(ProgramOf(*start)));
  EXPECT_TRUE(std::filesystem::read_symlink(proc + "/fd/0").string().starts_with("/dev/pts/"));
  visitor->Cut();
  EXPECT_TRUE(testing::WaitGone(ProgramOf(*start), kPatience));
}

// One time limit: the option that sets it, the words expected in the log's end line and the reason
// shown to the visitor. `name` becomes part of the test's name.
struct TimeLimitCase {
  const char* name;
  const char* option;
  const char* logWords;
  const char* reason;
};

class QorvWebTimeLimits : public QorvWebEndToEnd, public ::testing::WithParamInterface<TimeLimitCase> {};

TEST_P(QorvWebTimeLimits, EndTheSessionAndLeaveNothing) {
  // The limit under test is set to 1, and the visitor has no cues and sends nothing, so the server
  // has to end the session itself.
  StartServer({GetParam().option, "1"});
  auto visitor = NewVisitor({});
  ASSERT_TRUE(RunUntil([&] { return visitor->closed(); })) << visitor->error() << server_->log();
  EXPECT_EQ(visitor->reason(), GetParam().reason);
  const std::optional<std::string> end = server_->WaitForLine("session 1 end");
  ASSERT_TRUE(end) << server_->log();
  EXPECT_NE(end->find(GetParam().logWords), std::string::npos) << *end;
  // The end line has already been seen, so the start line is in the log and can be used without a
  // check.
  EXPECT_TRUE(testing::WaitGone(ProgramOf(*server_->WaitForLine("session 1 start")), kPatience));
  ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(
    Limits, QorvWebTimeLimits,
    ::testing::Values(TimeLimitCase{"Idle", "--idle", "idle time-out",
                                    "Nothing was sent: the form was left idle too long."},
                      TimeLimitCase{"Whole", "--session-time", "session time-out",
                                    "Nothing was sent: the form's time is up."}),
    [](const ::testing::TestParamInfo<TimeLimitCase>& limit) { return limit.param.name; });

// Wrong origins, broken frames, oversized and unknown messages, a flood and plain garbage each
// end their own session or are dropped, while a visitor held in the middle of a form finishes.
TEST_F(QorvWebEndToEnd, BadInputEndsOnlyItsOwnSession) {
  // One address opens all these sessions, each ending as the next starts.
  StartServer({"--message-limit", "1024", "--input-rate", "1024", "--address-sessions", "32"});
  const WorkedExample example = application::testing::WorkedExamples()[1];
  int held = 0;
  auto steady = NewVisitor(testing::FormCues(example));
  steady->atCue = HoldAt(CueKind::Confirm, held);
  ASSERT_TRUE(RunUntil([&] { return held == 1; })) << server_->log();
  const std::uint16_t port = server_->port();

  for (const std::string origin :
       {"", "http://evil.example", "null", "http://127.0.0.1:1", "https://127.0.0.1"}) {
    const std::string response = Exchange(port, Upgrade(port, origin)).response;
    EXPECT_EQ(response.substr(0, 12), "HTTP/1.1 403") << origin << "\n" << response;
  }

  const std::vector<std::string> brokenFrames = {
      std::string("\x81\x05hello", 7),                                      // not masked
      std::string("\x83\x80\0\0\0\0", 6),                                   // a reserved opcode
      std::string("\xC2\x81\0\0\0\0k", 7),                                  // a reserved bit
      std::string("\x82\xFF\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF\0\0\0\0", 14),  // 2^63 bytes
      std::string("\x09\x80\0\0\0\0", 6),                                   // a fragmented ping
      Frame(0x8, "\x03"),                              // a close frame with a broken code
      Frame(0x1, "k\xFF\xFE"),                         // text that is not UTF-8
      Frame(0x2, std::string(2000, 'k')),              // over the message limit
      std::string("\x00\x01\x02\x03\xFF\xFE\xFD", 7),  // garbage
  };
  for (const std::string& frame : brokenFrames) {
    const testing::Exchanged exchanged = Exchange(port, Upgrade(port, server_->origin()), frame);
    EXPECT_EQ(exchanged.response.substr(0, 12), "HTTP/1.1 101");
    EXPECT_TRUE(exchanged.closedByServer) << "frame " << &frame - brokenFrames.data();
  }
  for (const std::string& garbage :
       {std::string("\x16\x03\x01\x02\x00", 5), std::string(9000, 'G') + "\r\n\r\n",
        std::string("GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello")}) {
    EXPECT_TRUE(Exchange(port, garbage).closedByServer);
  }

  // A flood and messages of no known kind are dropped, and the session keeps going.
  auto flooder = NewVisitor({});
  ASSERT_TRUE(RunUntil([&] { return flooder->opened(); })) << flooder->error();
  for (const std::string message : {"s0,0", "s99999,1", "s80,25,", "sx,y", "x", "", "\x01\x02"}) {
    flooder->Send(message);
  }
  for (int i = 0; i < 200; ++i) flooder->Send("k" + std::string(1000, 'a'));
  flooder->Send("k" + std::string(2000, 'a'));
  // The server may reset the connection over keys it has not read: either end is an end.
  ASSERT_TRUE(RunUntil([&] { return AllClosed({flooder}); }));
  if (flooder->closed()) {
    EXPECT_EQ(flooder->closeCode(), 1009);
  }
  const std::optional<std::string> flooded = server_->WaitForLine("messages dropped");
  ASSERT_TRUE(flooded) << server_->log();
  EXPECT_NE(flooded->find("message too large"), std::string::npos) << *flooded;
  EXPECT_GE(std::stoi(flooded->substr(flooded->rfind("; ") + 2)), 190) << *flooded;

  steady->Resume();
  ASSERT_TRUE(RunUntil([&] { return steady->closed(); })) << steady->error() << server_->log();
  EXPECT_TRUE(steady->allCuesDone()) << server_->log();
  const std::vector<std::string> records = FilesIn(server_->records());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(application::testing::ReadFile(server_->records() + "/" + records[0]),
            application::testing::RecordBytes(example.lines));
  ExpectNothingLeft();
}

// The records folder removed while the server runs: the finished record cannot be moved in
// (even by root), so it stays in its session folder, and the log names both and says why.
TEST_F(QorvWebEndToEnd, ARecordThatCannotBeMovedInStaysInItsFolderAndTheLogSaysWhere) {
  StartServer();
  // The folder is still empty, so a plain remove is enough. The server keeps its descriptor of the
  // removed folder, and linking into that fails with "No such file or directory", the text
  // expected below.
  std::filesystem::remove(server_->records());
  const WorkedExample example = application::testing::WorkedExamples()[2];
  auto visitor = NewVisitor(testing::FormCues(example));
  ASSERT_TRUE(RunUntil([&] { return visitor->closed(); })) << visitor->error() << server_->log();
  EXPECT_TRUE(visitor->allCuesDone()) << visitor->screen().Text();
  const std::optional<std::string> end = server_->WaitForLine("session 1 end");
  ASSERT_TRUE(end) << server_->log();
  EXPECT_TRUE(end->starts_with("qorvweb: session 1 end: record not moved after ")) << *end;
  const std::string kept = "; session folder kept: ";
  // A fatal check, because the folder's name is cut out of the line at this position further down.
  ASSERT_NE(end->find(kept + server_->sessions() + "/session-"), std::string::npos) << *end;
  EXPECT_NE(end->find("cannot move qorv.pgm into " + server_->records() + ": No such file or directory"),
            std::string::npos)
      << *end;
  // The path is the last thing in the line, so everything after the marker belongs to it.
  const std::string folder = end->substr(end->find(kept) + kept.size());
  EXPECT_EQ(application::testing::ReadFile(folder + "/qorv.pgm"),
            application::testing::RecordBytes(example.lines));
  // Only the last part of the path is compared, as FilesIn lists bare names. This one folder must
  // be all that is left.
  EXPECT_EQ(FilesIn(server_->sessions()), std::vector<std::string>{folder.substr(folder.rfind('/') + 1)});
}

// A hang-up (the terminal it was started in closed) stops it as a termination does.
class QorvWebStopSignals : public QorvWebEndToEnd, public ::testing::WithParamInterface<int> {};

TEST_P(QorvWebStopSignals, EndEverySessionAndExitZero) {
  std::filesystem::create_directories(folder_ + "/sessions/session-crash1");
  StartServer();
  EXPECT_TRUE(server_->WaitForLine("leftover session folder from an earlier run: " + folder_ +
                                   "/sessions/session-crash1"))
      << server_->log();
  std::filesystem::remove_all(folder_ + "/sessions/session-crash1");
  int held = 0;
  std::vector<std::shared_ptr<Visitor>> visitors;
  for (int i = 0; i < 3; ++i) {
    visitors.push_back(NewVisitor(testing::FormCues(application::testing::WorkedExamples()[i])));
    visitors.back()->atCue = HoldAt(CueKind::Step, held);
  }
  ASSERT_TRUE(RunUntil([&] { return held == 3; })) << server_->log();
  std::vector<pid_t> programs;
  for (int i = 1; i <= 3; ++i) {
    programs.push_back(ProgramOf(*server_->WaitForLine("session " + std::to_string(i) + " start")));
  }
  server_->Signal(GetParam());
  ASSERT_TRUE(RunUntil([&] { return AllClosed(visitors); })) << server_->log();
  const std::optional<int> status = server_->WaitExit();
  ASSERT_TRUE(status) << server_->log();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << "\n" << server_->log();
  for (const auto& visitor : visitors) EXPECT_EQ(visitor->closeCode(), 1001) << visitor->error();
  for (const pid_t program : programs) EXPECT_TRUE(testing::WaitGone(program, kPatience));
  EXPECT_EQ(FilesIn(server_->records()), std::vector<std::string>());
  ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Signals, QorvWebStopSignals, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& signal) {
                           // Gives "TERM" and "HUP", which are valid as test names, where a bare
                           // number would say little.
                           return sigabbrev_np(signal.param);
                         });

// How many of `fds` the server has closed, once at least `count` are or after `timeout`.
std::size_t WaitClosed(const std::vector<int>& fds, std::size_t count, milliseconds timeout) {
  std::vector<pollfd> polls;
  for (const int fd : fds) polls.push_back({fd, POLLIN, 0});
  const Clock::time_point end = Clock::now() + timeout;
  for (;;) {
    std::size_t closed = 0;
    poll(polls.data(), polls.size(), 0);
    for (const pollfd& ready : polls) {
      char byte = 0;
      if ((ready.revents & (POLLIN | POLLHUP)) != 0 &&
          recv(ready.fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) <= 0) {
        ++closed;
      }
    }
    if (closed >= count || Clock::now() >= end) return closed;
    poll(nullptr, 0, 20);  // the next look
  }
}

// The response's head to `request` sent from `source`; the connection is closed after.
std::string HeadFrom(const char* source, std::uint16_t port, const std::string& request) {
  const int fd = testing::ConnectFrom(source, port);
  if (fd < 0) return "cannot connect from " + std::string(source);
  std::string head;
  char buffer[512];
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  for (pollfd ready{fd, POLLIN, 0}; head.find("\r\n\r\n") == std::string::npos &&
                                    poll(&ready, 1, static_cast<int>(kPatience.count())) == 1;) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    head.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return head;
}

// One address holding 160 requests with no end to their header: all but its share are closed at
// once, and another visitor gets the page and works a whole form meanwhile.
TEST_F(QorvWebEndToEnd, OneAddressHoldingHalfOpenRequestsLeavesTheOthersServed) {
  StartServer({"--header-time", "600"});
  const std::uint16_t port = server_->port();
  std::vector<int> flood;
  for (int i = 0; i < 160; ++i) {
    const int fd = testing::ConnectFrom("127.0.0.2", port);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    send(fd, "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL);
    flood.push_back(fd);
  }
  // Taken in turn: the first 16 stay open, the others are closed unread.
  EXPECT_EQ(WaitClosed(flood, 160 - 16, kPatience), 160u - 16);
  const std::string page = Exchange(port, Get(port, "/")).response;
  EXPECT_EQ(page.substr(0, 12), "HTTP/1.1 200") << page;
  auto visitor = NewVisitor(testing::FormCues(application::testing::WorkedExamples()[0]));
  ASSERT_TRUE(RunUntil([&] { return visitor->closed(); })) << visitor->error() << server_->log();
  EXPECT_TRUE(visitor->reason().starts_with("Received as ")) << visitor->reason();
  for (const int fd : flood) close(fd);
}

// A request whose header does not come in whole is closed at the header's deadline, well
// before the time a page's file may take to be sent.
TEST_F(QorvWebEndToEnd, ARequestWithoutItsWholeHeaderIsClosedAtTheDeadline) {
  StartServer({"--header-time", "1"});
  const Clock::time_point start = Clock::now();
  EXPECT_TRUE(Exchange(server_->port(), "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n", {}, milliseconds(5000))
                  .closedByServer);
  EXPECT_GE(Clock::now() - start, milliseconds(900));
}

// An address may hold so many sessions at once and keep so many records an hour; another
// address is not held back by it.
TEST_F(QorvWebEndToEnd, SessionsAndRecordsPerAddressAreBounded) {
  StartServer({"--address-sessions", "2", "--address-records", "1"});
  const std::uint16_t port = server_->port();
  int held = 0;
  std::vector<std::shared_ptr<Visitor>> visitors;
  for (int i = 0; i < 2; ++i) {
    visitors.push_back(NewVisitor(testing::FormCues(application::testing::WorkedExamples()[i])));
    visitors.back()->atCue = HoldAt(CueKind::Start, held);
  }
  ASSERT_TRUE(RunUntil([&] { return held == 2; })) << server_->log();
  const std::string refused = Exchange(port, Upgrade(port, server_->origin())).response;
  EXPECT_EQ(refused.substr(0, 12), "HTTP/1.1 429") << refused;
  EXPECT_NE(refused.find("Retry-After: 180"), std::string::npos) << refused;
  EXPECT_EQ(HeadFrom("127.0.0.3", port, Upgrade(port, server_->origin())).substr(0, 12), "HTTP/1.1 101");

  visitors[0]->Resume();
  visitors[1]->Cut();
  ASSERT_TRUE(RunUntil([&] { return visitors[0]->closed(); })) << visitors[0]->error() << server_->log();
  ASSERT_TRUE(server_->WaitForLine("session 1 end: finished")) << server_->log();
  ASSERT_TRUE(server_->WaitForLine("session 2 end")) << server_->log();
  // Both places are free again, but the address has kept its one record of the hour.
  const std::string again = Exchange(port, Upgrade(port, server_->origin())).response;
  EXPECT_EQ(again.substr(0, 12), "HTTP/1.1 429") << again << server_->log();
  EXPECT_EQ(Exchange(port, Get(port, "/")).response.substr(0, 12), "HTTP/1.1 200");
  EXPECT_EQ(FilesIn(server_->records()).size(), 1u);
}

// Behind the proxy every request comes from the loopback: each visitor counts by the address
// the proxy put last in X-Forwarded-For, whatever the visitor wrote before it.
TEST_F(QorvWebEndToEnd, BehindTheProxyEachVisitorCountsByTheAddressItNames) {
  StartServer({"--behind-proxy", "--address-sessions", "1", "--address-requests", "1"});
  const std::uint16_t port = server_->port();
  const auto from = [&](const std::string& forwarded) {
    const std::string upgrade = Upgrade(port, server_->origin());
    return upgrade.substr(0, upgrade.size() - 2) + "X-Forwarded-For: " + forwarded + "\r\n\r\n";
  };
  const int first = testing::ConnectFrom("127.0.0.1", port);
  ASSERT_GE(first, 0);
  const std::string held = from("203.0.113.5");
  send(first, held.data(), held.size(), MSG_NOSIGNAL);
  ASSERT_TRUE(server_->WaitForLine("session 1 start: from 203.0.113.5,")) << server_->log();
  for (const auto& [forwarded, status] :
       std::vector<std::pair<std::string, std::string>>{{"203.0.113.5", "HTTP/1.1 429"},
                                                        {"203.0.113.6, 203.0.113.5", "HTTP/1.1 429"},
                                                        {"203.0.113.5,203.0.113.6", "HTTP/1.1 101"}}) {
    EXPECT_EQ(HeadFrom("127.0.0.1", port, from(forwarded)).substr(0, 12), status)
        << forwarded << server_->log();
  }
  close(first);
}

// A page elsewhere whose name was pointed at 127.0.0.1 sends its own name as Host and Origin:
// on the loopback only the machine's own names are served.
TEST_F(QorvWebEndToEnd, OnTheLoopbackAnotherHostNameIsRefused) {
  StartServer();
  const std::uint16_t port = server_->port();
  const std::string evil = "http://evil.example:" + std::to_string(port);
  const std::string session = Exchange(port, Upgrade(port, evil, "evil.example")).response;
  EXPECT_EQ(session.substr(0, 12), "HTTP/1.1 421") << session;
  const std::string page =
      Exchange(port, "GET / HTTP/1.1\r\nHost: evil.example:" + std::to_string(port) + "\r\n\r\n").response;
  EXPECT_EQ(page.substr(0, 12), "HTTP/1.1 421") << page;
  const std::string own = "http://localhost:" + std::to_string(port);
  EXPECT_EQ(Exchange(port, Upgrade(port, own, "localhost")).response.substr(0, 12), "HTTP/1.1 101");
  EXPECT_FALSE(server_->WaitForLine("session 2 start", 0, milliseconds(0)));
}

// Processor time of process `pid` so far, in clock ticks.
long CpuTicks(pid_t pid) {
  std::istringstream fields(application::testing::ReadFile("/proc/" + std::to_string(pid) + "/stat"));
  std::string field;
  long ticks = 0;
  for (int i = 1; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stol(field);
  }
  return ticks;
}

// Out of open files, the server waits for one to be free instead of trying again and again,
// and serves again once the crowd has gone.
TEST_F(QorvWebEndToEnd, OutOfOpenFilesItPausesAndServesAgainAfter) {
  StartServer({"--address-requests", "1000", "--header-time", "600"});
  const rlimit few{64, 64};
  ASSERT_EQ(prlimit(server_->pid(), RLIMIT_NOFILE, &few, nullptr), 0) << std::strerror(errno);
  const std::uint16_t port = server_->port();
  std::vector<int> crowd;
  for (int i = 0; i < 300; ++i) {
    const int fd = testing::ConnectFrom("127.0.0.2", port);
    if (fd >= 0) crowd.push_back(fd);
  }
  ASSERT_TRUE(server_->WaitForLine("cannot accept (Too many open files)")) << server_->log();
  // A second of it: trying again at once would take a whole processor.
  const long before = CpuTicks(server_->pid());
  const Clock::time_point start = Clock::now();
  while (Clock::now() - start < milliseconds(1000)) poll(nullptr, 0, 100);
  EXPECT_LT(CpuTicks(server_->pid()) - before, sysconf(_SC_CLK_TCK) / 5);
  for (const int fd : crowd) close(fd);
  EXPECT_EQ(Exchange(port, Get(port, "/")).response.substr(0, 12), "HTTP/1.1 200") << server_->log();
  EXPECT_TRUE(server_->WaitForLine("accepting again")) << server_->log();
}

// The viewer's program is fliview, alone in a folder holding the kit's animations: the form's
// environment without the door, and no file may be written.
TEST_F(QorvWebEndToEnd, TheViewerRunsFliviewInAFolderOfTheKitsAnimationsWithoutADoor) {
  StartServer({"--cpu-limit", "77"});
  const std::uint16_t port = server_->port();
  const int browser = testing::ConnectFrom("127.0.0.1", port);
  ASSERT_GE(browser, 0) << std::strerror(errno);
  const std::string upgrade = Upgrade(port, server_->origin(), "127.0.0.1", "/viewer");
  send(browser, upgrade.data(), upgrade.size(), MSG_NOSIGNAL);
  const std::optional<std::string> start = server_->WaitForLine("session 1 start: from 127.0.0.1:");
  ASSERT_TRUE(start) << server_->log();
  EXPECT_NE(start->find(", viewer program "), std::string::npos) << *start;
  const pid_t pid = ProgramOf(*start);
  const std::string proc = "/proc/" + std::to_string(pid);
  EXPECT_EQ(std::filesystem::read_symlink(proc + "/exe").filename(), "fliview");
  const std::filesystem::path folder = std::filesystem::read_symlink(proc + "/cwd");
  EXPECT_EQ(folder.parent_path(), std::filesystem::path(server_->sessions()));
  EXPECT_EQ(FilesIn(folder.string()), (std::vector<std::string>{"bars.fli", "plasma.fli", "play.dat"}));
  EXPECT_EQ(application::testing::ReadFile(folder.string() + "/play.dat"),
            application::testing::ReadFile(QORV_SOURCE_ROOT "/kit/play.dat"));
  const std::vector<std::string> environment = EnvironmentOf(proc);
  EXPECT_EQ(environment,
            (std::vector<std::string>{"COLORTERM=truecolor", "HOME=" + folder.string(), "LANG=C.UTF-8",
                                      "PATH=/usr/bin:/bin", "TERM=xterm-256color"}));
  ExpectLimits(proc, {{"Max cpu time", "77"}, {"Max file size", "0"}, {"Max core file size", "0"}});
  close(browser);
  EXPECT_TRUE(testing::WaitGone(pid, kPatience));
  ASSERT_TRUE(server_->WaitForLine("session 1 end: visitor left")) << server_->log();
  ExpectNothingLeft();
}

// A viewer takes a place as a form does: from one address, and of all.
TEST_F(QorvWebEndToEnd, TheFormsAndTheViewersSessionsShareThePlaces) {
  StartServer({"--sessions", "2", "--address-sessions", "1"});
  const std::uint16_t port = server_->port();
  const auto hold = [&](const char* from, const std::string& target) {
    const int fd = testing::ConnectFrom(from, port);
    const std::string upgrade = Upgrade(port, server_->origin(), "127.0.0.1", target);
    send(fd, upgrade.data(), upgrade.size(), MSG_NOSIGNAL);
    return fd;
  };
  const int form = hold("127.0.0.1", "/session");
  ASSERT_TRUE(server_->WaitForLine("session 1 start: from 127.0.0.1:")) << server_->log();
  const std::string viewer = Upgrade(port, server_->origin(), "127.0.0.1", "/viewer");
  EXPECT_EQ(HeadFrom("127.0.0.1", port, viewer).substr(0, 12), "HTTP/1.1 429");
  const int other = hold("127.0.0.3", "/viewer");
  ASSERT_TRUE(server_->WaitForLine("session 2 start: from 127.0.0.3:")) << server_->log();
  EXPECT_EQ(HeadFrom("127.0.0.4", port, Upgrade(port, server_->origin())).substr(0, 12), "HTTP/1.1 503");
  EXPECT_EQ(HeadFrom("127.0.0.4", port, viewer).substr(0, 12), "HTTP/1.1 503");
  close(other);
  ASSERT_TRUE(server_->WaitForLine("session 2 end: visitor left")) << server_->log();
  EXPECT_EQ(HeadFrom("127.0.0.4", port, viewer).substr(0, 12), "HTTP/1.1 101") << server_->log();
  close(form);
}

}  // namespace
}  // namespace web
