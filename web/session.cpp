/*
 * Joins one browser's WebSocket to one child program on a pseudo-terminal, through asynchronous
 * handlers that each hold a shared pointer to the session, so it lives while anything is pending.
 * After the handshake the program is launched, and separate loops carry keys in, output out and
 * the program's reports. The first cause to come sets the ending, and the program's last output
 * drains before the closing handshake. The program phase and the browser phase advance
 * independently; the server gets the session back only when both have reached their end.
 */
#include "web/session.h"

#include <signal.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <boost/asio/write.hpp>
#include <boost/beast/websocket/error.hpp>

#include "web/program.h"
#include "web/record_notice.h"
#include "web/record_store.h"
#include "web/server.h"
#include "web/session_folder.h"

namespace web {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

// Keys waiting for a program that does not read them are capped: the rest are dropped.
constexpr std::size_t kMostQueuedKeys = 64 * 1024;
// How long the last screen may take to reach the browser after the program ended, and how long
// a browser that does not answer the closing handshake is waited for.
constexpr std::chrono::seconds kLastScreenTime{5};
constexpr std::chrono::seconds kHangUpTime{2};

// The limit on the text comes from the WebSocket protocol: a control frame carries at most 125
// bytes, and the close code takes 2 of them.
struct Farewell {
  websocket::close_code code;
  std::string text;  // shown on the page; at most 123 bytes
  const char* logWords;
};

// What the page says at the end: "Received as NAME" once a record is kept, however the session
// ended after; else why nothing was sent. The viewer sends nothing, so says only why it ended.
Farewell FarewellOf(SessionKind kind, Ending ending, const std::string& record) {
  const std::string what = kind == SessionKind::Viewer ? "viewer" : "form";
  // Words one reason for both kinds: "the form stopped." becomes "Nothing was sent: the form
  // stopped.", and "the viewer stopped." becomes "The viewer stopped.". The reason must not be
  // empty, as its first letter is changed in place.
  const auto nothing = [kind](websocket::close_code code, std::string why, const char* words) {
    if (kind == SessionKind::Viewer) {
      why.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(why.front())));
      return Farewell{code, why, words};
    }
    return Farewell{code, "Nothing was sent: " + why, words};
  };
  Farewell farewell =
      nothing(websocket::close_code::try_again_later,
              "the " + what + " cannot start now; please try again in a few minutes.", "program not started");
  switch (ending) {
    case Ending::Finished: farewell = {websocket::close_code::normal, "", "finished"}; break;
    case Ending::EndedWithoutRecord:
      farewell = kind == SessionKind::Viewer
                     ? Farewell{websocket::close_code::normal, "The viewer has ended.", "viewer ended"}
                     : nothing(websocket::close_code::normal, "the form was left before its end.",
                               "ended without a record");
      break;
    case Ending::RecordNotMoved:
      farewell = nothing(websocket::close_code::internal_error,
                         "the record could not be stored; please try again later.", "record not moved");
      break;
    case Ending::DiskFull:
      farewell = nothing(websocket::close_code::internal_error,
                         "the server's disk is full; please try again later.", "disk full");
      break;
    case Ending::TooLong:
      farewell = nothing(websocket::close_code::policy_error, "the answers are longer than a record may be.",
                         "record limit");
      break;
    case Ending::ProgramFailed:
      farewell =
          nothing(websocket::close_code::internal_error, "the " + what + " stopped.", "program failed");
      break;
    case Ending::VisitorLeft: farewell = {websocket::close_code::normal, "Goodbye.", "visitor left"}; break;
    case Ending::BadInput:
      farewell = nothing(websocket::close_code::protocol_error,
                         "the browser sent what the " + what + " cannot read.", "bad input");
      break;
    case Ending::Idle:
      farewell = nothing(websocket::close_code::policy_error, "the " + what + " was left idle too long.",
                         "idle time-out");
      break;
    case Ending::TimeUp:
      farewell =
          nothing(websocket::close_code::policy_error, "the " + what + "'s time is up.", "session time-out");
      break;
    case Ending::TooMuch:
      farewell = nothing(websocket::close_code::too_big, "too much at once.", "message too large");
      break;
    case Ending::ServerStop:
      farewell = nothing(websocket::close_code::going_away,
                         "the server is stopping; please try again in a few minutes.", "server stopping");
      break;
    case Ending::NoStart:
    case Ending::None: break;
  }
  // Only the text is replaced: a session that timed out after its record was kept still closes
  // with policy_error and is logged as "session time-out".
  if (!record.empty()) farewell.text = "Received as " + record;
  return farewell;
}

// A broken frame is the browser's fault; a closed or lost connection is the visitor leaving.
Ending EndingOf(beast::error_code error) {
  // Tested first because this error shares the category of the broken-frame errors below and would
  // otherwise count as bad input.
  if (error == websocket::error::message_too_big) return Ending::TooMuch;
  const bool frameError = error.category() == make_error_code(websocket::error::closed).category();
  return frameError && error != websocket::error::closed ? Ending::BadInput : Ending::VisitorLeft;
}

std::string DescribeStatus(int status) {
  if (WIFEXITED(status)) {
    return "program exit " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) {
    return "program signal " + std::to_string(WTERMSIG(status));
  }
  return "program status " + std::to_string(status);
}

}  // namespace

// The executors come from browser_ because the stream parameter has been moved from by then;
// browser_ must therefore stay declared before the descriptors and timers.
Session::Session(Server& server, int id, beast::tcp_stream stream, std::string peer,
                 asio::ip::address address, beast::http::request<beast::http::empty_body> request,
                 SessionKind kind)
    : server_(server),
      id_(id),
      kind_(kind),
      peer_(std::move(peer)),
      address_(std::move(address)),
      browser_(std::move(stream)),
      request_(std::move(request)),
      terminal_(browser_.get_executor()),
      watcher_(browser_.get_executor()),
      reports_(browser_.get_executor()),
      idleTimer_(browser_.get_executor()),
      wholeTimer_(browser_.get_executor()),
      closeTimer_(browser_.get_executor()),
      allowance_(server.context().options.inputBytesPerSecond, Clock::now()),
      started_(Clock::now()),
      lastInput_(started_) {}

// The session must already be owned by a shared_ptr, or shared_from_this throws. The WebSocket
// layer has its own timeouts, so the TCP stream's timer is switched off to keep the two from
// interfering.
void Session::Start() {
  browser_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
  browser_.read_message_max(server_.context().options.messageBytes);
  beast::get_lowest_layer(browser_).expires_never();
  browser_.async_accept(request_,
                        [self = shared_from_this()](beast::error_code error) { self->OnAccepted(error); });
}

void Session::OnAccepted(beast::error_code error) {
  if (error) {
    // The program phase is Gone until a launch succeeds, so a failed handshake finishes the
    // session at once.
    browserPhase_ = BrowserPhase::Closed;
    ending_ = Ending::VisitorLeft;
    outcome_ = "; handshake failed: " + error.message();
    MaybeFinish();
    return;
  }
  // Reading starts before the launch because, after the handshake, only a failed read moves the
  // browser to Closed: a session whose program never started needs this loop too.
  ReadBrowser();
  if (!Launch()) {
    // No program runs, so End skips the kill and closes the browser at once. With pid_ still -1, a
    // kill of -pid_ would be aimed at process 1.
    End(Ending::NoStart);
    return;
  }
  std::fprintf(stderr, "qorvweb: session %d start: from %s, %sprogram %d\n", id_, peer_.c_str(),
               kind_ == SessionKind::Viewer ? "viewer " : "", static_cast<int>(pid_));
  ReadTerminal();
  WatchProgram();
  if (reports_.is_open()) WatchReports();
  WatchIdle();
  wholeTimer_.expires_after(std::chrono::seconds(server_.context().options.sessionSeconds));
  wholeTimer_.async_wait([self = shared_from_this()](beast::error_code timerError) {
    if (!timerError) self->End(Ending::TimeUp);
  });
}

// The viewer writes no file: its file size limit is none at all.
bool Session::Launch() {
  const ServerContext& context = server_.context();
  const bool viewer = kind_ == SessionKind::Viewer;
  std::string error;
  folder_ = MakeSessionFolder(context.workFolder, viewer ? context.animations : context.screens, error);
  if (folder_.empty()) {
    outcome_ = "; " + error;
    return false;
  }
  const ProgramLimits limits{context.options.cpuSeconds, viewer ? 0 : context.options.recordBytes};
  const StartedProgram program = StartProgram(viewer ? context.viewerPath : context.appPath, folder_, limits,
                                              viewer ? Door::None : Door::Open, error);
  if (program.pid < 0) {
    outcome_ = "; " + error;
    // OnProgramEnded, which otherwise removes the folder, will not run for this session.
    RemoveSessionFolder(folder_);
    return false;
  }
  pid_ = program.pid;
  terminal_.assign(program.terminalFd);
  watcher_.assign(program.pidFd);
  if (program.reportFd >= 0) reports_.assign(program.reportFd);
  programPhase_ = ProgramPhase::Running;
  return true;
}

void Session::ReadBrowser() {
  browser_.async_read(input_, [self = shared_from_this()](beast::error_code error, std::size_t) {
    self->OnBrowserMessage(error);
  });
}

void Session::OnBrowserMessage(beast::error_code error) {
  if (error) {
    // Set before End, so that CloseBrowser finds nothing left to do. MaybeFinish follows because
    // the program may have gone first, with no later event to finish the session.
    browserPhase_ = BrowserPhase::Closed;
    if (EndingOf(error) == Ending::BadInput && ending_ == Ending::None) outcome_ += "; " + error.message();
    End(EndingOf(error));
    MaybeFinish();
    return;
  }
  const auto bytes = input_.cdata();
  const BrowserMessage message = DecodeMessage({static_cast<const char*>(bytes.data()), bytes.size()});
  if (ending_ != Ending::None) {
    // The session is ending: nothing more reaches the program.
  } else if (message.kind == MessageKind::Keys) {
    TakeKeys(message.keys);
  } else if (message.kind == MessageKind::Size) {
    SetTerminalSize(terminal_.native_handle(), message.columns, message.rows);
  } else {
    ++dropped_;
  }
  // Emptied only after the message is handled, so keys that view these bytes stay valid until
  // TakeKeys has copied them. The next read appends to whatever is left.
  input_.consume(input_.size());
  ReadBrowser();
}

void Session::TakeKeys(std::string_view keys) {
  const Clock::time_point now = Clock::now();
  // A message is taken whole or dropped whole: with 65,000 bytes queued, 536 more just fit the cap
  // of 65,536 and 537 do not. The cap is tested first, so a message it refuses spends none of the
  // allowance.
  if (queued_.size() + keys.size() > kMostQueuedKeys || !allowance_.Take(keys.size(), now)) {
    ++dropped_;
    return;
  }
  // Only accepted keys put off the idle limit; window sizes and dropped messages do not.
  lastInput_ = now;
  queued_ += keys;
  WriteTerminal();
}

// A non-empty writing_ marks a write under way, and its completion calls here again, so keys reach
// the program in order, one write at a time.
void Session::WriteTerminal() {
  if (!writing_.empty() || queued_.empty() || OutputEnded()) {
    return;
  }
  // The swap leaves queued_ free for new keys, while writing_ stays untouched until the write is
  // done, as async_write does not copy it.
  writing_.swap(queued_);
  asio::async_write(terminal_, asio::buffer(writing_),
                    [self = shared_from_this()](beast::error_code error, std::size_t) {
                      self->writing_.clear();
                      if (error) {
                        self->queued_.clear();
                        return;
                      }
                      self->WriteTerminal();
                    });
}

void Session::ReadTerminal() {
  terminal_.async_read_some(asio::buffer(output_),
                            [self = shared_from_this()](beast::error_code error, std::size_t size) {
                              self->OnTerminalOutput(error, size);
                            });
}

// The pseudo-terminal reads as ended (EIO) once the program and all it started are gone.
void Session::OnTerminalOutput(beast::error_code error, std::size_t size) {
  if (error) {
    // Whichever of the program's two ends comes second makes the phase Gone; if this one is first,
    // Running becomes Silent.
    programPhase_ = programPhase_ == ProgramPhase::Reaped ? ProgramPhase::Gone : ProgramPhase::Silent;
    beast::error_code ignored;
    terminal_.close(ignored);
    // The farewell depends on how the session ended: known once the program is reaped.
    if (ending_ != Ending::None) CloseBrowser();
    MaybeFinish();
    return;
  }
  // The output is still read and thrown away: otherwise the program could block on a full
  // terminal, and the terminal's end, which the session needs in order to finish, would go unseen.
  if (browserPhase_ != BrowserPhase::Open) {
    ReadTerminal();
    return;
  }
  // The next read is left to WriteBrowser, once the outbox is empty. The terminal's end is
  // therefore read only after the last output was dealt with, which keeps the farewell behind the
  // last screen.
  terminalWaiting_ = true;
  SendBrowser(false, std::string(output_.data(), size));
}

// One write to the browser at a time; the program's output waits for the last to be sent, so a
// slow browser slows the program's output instead of filling the server's memory.
void Session::SendBrowser(bool text, std::string bytes) {
  // A deque keeps its elements in place on push_back, so the item being written stays valid when a
  // record notice is added behind it.
  outbox_.push_back({text, std::move(bytes)});
  if (!sending_) WriteBrowser();
}

void Session::WriteBrowser() {
  if (outbox_.empty() || browserPhase_ != BrowserPhase::Open) {
    sending_ = false;
    outbox_.clear();
    if (terminalWaiting_) {
      terminalWaiting_ = false;
      ReadTerminal();
    }
    // Takes up the close that CloseBrowser put off while a write was under way.
    if (ending_ != Ending::None && OutputEnded()) CloseBrowser();
    return;
  }
  sending_ = true;
  browser_.text(outbox_.front().text);
  browser_.async_write(asio::buffer(outbox_.front().bytes),
                       [self = shared_from_this()](beast::error_code writeError, std::size_t) {
                         self->outbox_.pop_front();
                         if (writeError) {
                           // The maximum keeps the phase from going back: if the read side has
                           // already set Closed, turning it into Broken would keep MaybeFinish
                           // from releasing the session.
                           self->browserPhase_ = std::max(self->browserPhase_, BrowserPhase::Broken);
                           self->End(Ending::VisitorLeft);
                         }
                         self->WriteBrowser();
                       });
}

void Session::WatchProgram() {
  watcher_.async_wait(asio::posix::stream_descriptor::wait_read,
                      [self = shared_from_this()](beast::error_code error) {
                        if (!error) self->OnProgramEnded();
                      });
}

void Session::WatchReports() {
  reports_.async_wait(asio::posix::stream_descriptor::wait_read,
                      [self = shared_from_this()](beast::error_code error) {
                        if (error) return;
                        self->TakeReports();
                        if (self->reports_.is_open()) self->WatchReports();
                      });
}

// Reads what the program has reported so far; at its end, and once the program is gone, all
// of it (the pipe's writer is then closed).
void Session::TakeReports() {
  // A piece of up to 512 bytes need not end where a line does, so the lines are put together in
  // reportLines_, which outlives this call.
  char buffer[512];
  while (reports_.is_open()) {
    const ssize_t n = read(reports_.native_handle(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {
      beast::error_code ignored;
      reports_.close(ignored);
      return;
    }
    for (const std::string& line : reportLines_.Feed({buffer, static_cast<std::size_t>(n)})) {
      const ProgramReport report = ParseReport(line);
      if (report.kind == ReportKind::RecordClosed) KeepRecord(report);
      if (report.kind == ReportKind::Failed && failure_.empty()) failure_ = report.message;
    }
  }
}

// The record is kept the moment the program has closed it whole: the visitor may leave at the
// closing screen, idle there, or the server stop, and the record stays kept.
void Session::KeepRecord(const ProgramReport& report) {
  // A session keeps one record, and a failed move is not tried again. A report that gave neither
  // leaves a later one free to try.
  if (!record_.empty() || recordStuck_) return;
  const Collected collected = server_.context().records->Collect(folder_, {report.fileName, report.bytes},
                                                                 server_.context().options.recordBytes);
  if (!collected.problem.empty()) outcome_ += "; " + collected.problem;
  // This outlasts the call: it decides the ending and makes OnProgramEnded keep the folder.
  recordStuck_ = collected.failed;
  if (collected.name.empty()) return;
  record_ = collected.name;
  server_.RecordKept(address_);
  outcome_ += "; record " + record_;
  SendBrowser(true, RecordNotice(record_, collected.bytes));
}

// The program's file size limit is the record limit: a write that met it failed as a full disk.
bool Session::AtRecordLimit() const {
  // Must run before the session folder is removed, as a file that cannot be measured counts as
  // below the limit. With a limit of 100,000 bytes, a file of 100,000 gives TooLong and one of
  // 99,999 gives DiskFull.
  return std::any_of(kRecordFiles.begin(), kRecordFiles.end(), [this](const RecordFile& file) {
    std::error_code error;
    const std::uintmax_t bytes =
        std::filesystem::file_size(folder_ + "/" + std::string(file.fileName), error);
    return !error && bytes >= server_.context().options.recordBytes;
  });
}

// The order matters: a kept record outweighs even a crash after it. Exit code 0 alone is not
// enough for EndedWithoutRecord, since the program may have reported a failure before it.
Ending Session::EndingOfProgram(int status) const {
  if (!record_.empty()) return Ending::Finished;
  if (recordStuck_) return Ending::RecordNotMoved;
  if (failure_ == "Disk full") return AtRecordLimit() ? Ending::TooLong : Ending::DiskFull;
  const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return clean && failure_.empty() ? Ending::EndedWithoutRecord : Ending::ProgramFailed;
}

void Session::OnProgramEnded() {
  int status = 0;
  // Anything the program left in its process group goes with it, while the group still exists.
  kill(-pid_, SIGKILL);
  // Reaping comes after the kill because it frees the process id for reuse. WNOHANG keeps the
  // thread that serves the other sessions from blocking; with no status yet, the wait starts over.
  if (waitpid(pid_, &status, WNOHANG) != pid_) {
    WatchProgram();
    return;
  }
  programPhase_ = programPhase_ == ProgramPhase::Silent ? ProgramPhase::Gone : ProgramPhase::Reaped;
  beast::error_code ignored;
  watcher_.close(ignored);
  outcome_ += "; " + DescribeStatus(status);
  // Reports still in the pipe may name the record or a failure, so they are read before the ending
  // is judged and the folder removed.
  TakeReports();
  if (ending_ == Ending::None) {
    ending_ = EndingOfProgram(status);
    closeTimer_.expires_after(kLastScreenTime);
    closeTimer_.async_wait([self = shared_from_this()](beast::error_code error) {
      if (!error) self->CutBrowser();
    });
  }
  if (recordStuck_) {
    outcome_ += "; session folder kept: " + folder_;
  } else {
    RemoveSessionFolder(folder_);
  }
  // If the terminal ended first, its handler may have left the browser open because the ending was
  // not yet known. Otherwise OnTerminalOutput closes it later.
  if (OutputEnded()) CloseBrowser();
  MaybeFinish();
}

void Session::End(Ending why) {
  // The first reason wins; a failed read that follows the hang-up changes nothing.
  if (ending_ != Ending::None) {
    return;
  }
  ending_ = why;
  // After reaping, the process id may belong to another process. The kill only begins the end: the
  // usual handlers still reap the program and read out its terminal.
  if (!Reaped()) {
    kill(-pid_, SIGKILL);
  }
  if (OutputEnded()) {
    CloseBrowser();
  }
  closeTimer_.expires_after(kHangUpTime);
  closeTimer_.async_wait([self = shared_from_this()](beast::error_code error) {
    if (!error) self->CutBrowser();
  });
}

// The timer is not moved at each key but compares with lastInput_ when it fires. With a limit of
// 600 s and the last key at 400 s, it fires at 600 s, finds the limit is now 1000 s, and waits
// again.
void Session::WatchIdle() {
  const auto limit = std::chrono::seconds(server_.context().options.idleSeconds);
  idleTimer_.expires_at(lastInput_ + limit);
  idleTimer_.async_wait([self = shared_from_this(), limit](beast::error_code error) {
    if (error || self->ending_ != Ending::None) {
      return;
    }
    if (Clock::now() >= self->lastInput_ + limit) {
      self->End(Ending::Idle);
    } else {
      self->WatchIdle();
    }
  });
}

// After what is on its way to the browser: the outbox calls again once it is empty.
void Session::CloseBrowser() {
  if (browserPhase_ >= BrowserPhase::Closing || sending_) {
    return;
  }
  const bool broken = browserPhase_ == BrowserPhase::Broken;
  browserPhase_ = BrowserPhase::Closing;
  if (broken) {
    CutBrowser();
    return;
  }
  const Farewell farewell = FarewellOf(kind_, ending_, record_);
  // Success needs no step here: the pending read then fails, and OnBrowserMessage sets Closed.
  browser_.async_close(websocket::close_reason(farewell.code, farewell.text),
                       [self = shared_from_this()](beast::error_code error) {
                         if (error) self->CutBrowser();
                       });
}

// Breaks the connection off without a handshake, which makes the pending read fail and so leads to
// Closed. Errors are ignored, as the socket may already be shut.
void Session::CutBrowser() {
  beast::error_code ignored;
  beast::get_lowest_layer(browser_).socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  beast::get_lowest_layer(browser_).close();
}

// Called wherever either side may have been the last to end. Released fails this test, so the log
// line and SessionEnded happen once.
void Session::MaybeFinish() {
  if (programPhase_ != ProgramPhase::Gone || browserPhase_ != BrowserPhase::Closed) {
    return;
  }
  browserPhase_ = BrowserPhase::Released;
  // A pending timer holds a shared pointer: uncancelled, wholeTimer_ would keep the session in
  // memory until its time is up.
  idleTimer_.cancel();
  wholeTimer_.cancel();
  closeTimer_.cancel();
  const long seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started_).count();
  const std::string dropped = dropped_ == 0 ? "" : "; " + std::to_string(dropped_) + " messages dropped";
  std::fprintf(stderr, "qorvweb: session %d end: %s after %ld s%s%s\n", id_,
               FarewellOf(kind_, ending_, record_).logWords, seconds, outcome_.c_str(), dropped.c_str());
  server_.SessionEnded(id_, address_);
}

}  // namespace web
