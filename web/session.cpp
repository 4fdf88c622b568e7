/*
 * Relays between one browser's WebSocket and one program on a pseudo-terminal, and takes both down
 * in a fixed order. Start leads through the handshake to Launch, after which read loops, a process
 * watcher and timers run side by side as handlers that each hold a share of the session. The first
 * reason to end is stored in ending_ and stays. The farewell waits until the terminal has run dry,
 * so the last screen goes out before it. MaybeFinish reports to the server once reaped_,
 * terminalDone_ and browserDone_ are all true.
 */
#include "web/session.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>

#include <boost/asio/write.hpp>
#include <boost/beast/websocket/error.hpp>

#include "web/program.h"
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

// A WebSocket control frame carries at most 125 bytes and the close code takes two, which leaves
// 123 for the text.
struct Farewell {
  websocket::close_code code;
  const char* text;  // shown on the page; at most 123 bytes
  const char* logWords;
};

// The visitor's words can say less than the log's: a record that was not moved reads on the page
// like a form that simply ended. The two values that leave the switch share the "cannot start"
// answer.
Farewell FarewellOf(Ending ending) {
  switch (ending) {
    case Ending::finished:
      return {websocket::close_code::normal, "Thank you: your answers have gone to the group.", "finished"};
    case Ending::endedWithoutRecord:
      return {websocket::close_code::normal, "The form has ended.", "ended without a record"};
    case Ending::recordNotMoved:
      return {websocket::close_code::normal, "The form has ended.", "record not moved"};
    case Ending::programFailed:
      return {websocket::close_code::internal_error, "The form stopped unexpectedly; nothing was sent.",
              "program failed"};
    case Ending::visitorLeft: return {websocket::close_code::normal, "Goodbye.", "visitor left"};
    case Ending::badInput:
      return {websocket::close_code::protocol_error, "The browser sent what the form cannot read.",
              "bad input"};
    case Ending::idle:
      return {websocket::close_code::policy_error, "The form was left idle too long and has ended.",
              "idle time-out"};
    case Ending::timeUp:
      return {websocket::close_code::policy_error, "The form's time is up.", "session time-out"};
    case Ending::tooMuch: return {websocket::close_code::too_big, "Too much at once.", "message too large"};
    case Ending::serverStop:
      return {websocket::close_code::going_away, "The server is stopping; please try again in a few minutes.",
              "server stopping"};
    case Ending::noStart:
    case Ending::none: break;
  }
  return {websocket::close_code::try_again_later,
          "The form cannot start now; please try again in a few minutes.", "program not started"};
}

// A broken frame is the browser's fault; a closed or lost connection is the visitor leaving.
Ending EndingOf(beast::error_code error) {
  // This code belongs to the same category as the frame errors below, so it must be tested first
  // or it would count as bad input.
  if (error == websocket::error::message_too_big) return Ending::tooMuch;
  const bool frameError = error.category() == make_error_code(websocket::error::closed).category();
  return frameError && error != websocket::error::closed ? Ending::badInput : Ending::visitorLeft;
}

// Turns a waitpid status into log words: an exit with code 3 gives "program exit 3", a death by
// SIGKILL "program signal 9".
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

// The order of the members matters here: browser_ is built before the descriptors and timers that
// take its executor, and started_ before lastInput_, which copies it.
Session::Session(Server& server, int id, beast::tcp_stream stream, std::string peer,
                 beast::http::request<beast::http::empty_body> request)
    : server_(server),
      id_(id),
      peer_(std::move(peer)),
      browser_(std::move(stream)),
      request_(std::move(request)),
      terminal_(browser_.get_executor()),
      watcher_(browser_.get_executor()),
      idleTimer_(browser_.get_executor()),
      wholeTimer_(browser_.get_executor()),
      closeTimer_(browser_.get_executor()),
      allowance_(server.context().options.inputBytesPerSecond, Clock::now()),
      started_(Clock::now()),
      lastInput_(started_) {}

void Session::Start() {
  browser_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
  browser_.read_message_max(server_.context().options.messageBytes);
  // The stream arrives with the deadline set for the HTTP request. It has to go, or it would cut
  // the session after a few seconds; the WebSocket's own time-outs, set above, take over.
  beast::get_lowest_layer(browser_).expires_never();
  browser_.async_accept(request_,
                        [self = shared_from_this()](beast::error_code error) { self->OnAccepted(error); });
}

void Session::OnAccepted(beast::error_code error) {
  if (error) {
    browserDone_ = true;
    ending_ = Ending::visitorLeft;
    outcome_ = "; handshake failed: " + error.message();
    MaybeFinish();
    return;
  }
  // Reading starts before the launch because a pending read is what notices the browser's close.
  // Even when Launch fails, End's farewell needs that read to set browserDone_ and let the session
  // finish.
  ReadBrowser();
  if (!Launch()) {
    End(Ending::noStart);
    return;
  }
  std::fprintf(stderr, "qorvweb: session %d start: from %s, program %d\n", id_, peer_.c_str(),
               static_cast<int>(pid_));
  ReadTerminal();
  WatchProgram();
  WatchIdle();
  wholeTimer_.expires_after(std::chrono::seconds(server_.context().options.sessionSeconds));
  wholeTimer_.async_wait([self = shared_from_this()](beast::error_code timerError) {
    if (!timerError) self->End(Ending::timeUp);
  });
}

// On failure this leaves no folder behind and puts the reason in outcome_ for the log; the caller
// ends the session.
bool Session::Launch() {
  const ServerContext& context = server_.context();
  std::string error;
  folder_ = MakeSessionFolder(context.workFolder, context.screens, error);
  if (folder_.empty()) {
    outcome_ = "; " + error;
    return false;
  }
  const ProgramLimits limits{context.options.cpuSeconds, context.options.recordBytes};
  const StartedProgram program = StartProgram(context.appPath, folder_, limits, error);
  if (program.pid < 0) {
    outcome_ = "; " + error;
    RemoveSessionFolder(folder_);
    return false;
  }
  pid_ = program.pid;
  terminal_.assign(program.terminalFd);
  watcher_.assign(program.pidFd);
  // Both flags start out true, so a session without a program waits for the browser alone. From
  // here on the program's exit and the terminal's end are waited for too.
  reaped_ = false;
  terminalDone_ = false;
  return true;
}

void Session::ReadBrowser() {
  browser_.async_read(input_, [self = shared_from_this()](beast::error_code error, std::size_t) {
    self->OnBrowserMessage(error);
  });
}

void Session::OnBrowserMessage(beast::error_code error) {
  if (error) {
    browserDone_ = true;
    // End keeps the first reason, so the error's text is logged only when it is what ends the
    // session.
    if (EndingOf(error) == Ending::badInput && ending_ == Ending::none) outcome_ += "; " + error.message();
    End(EndingOf(error));
    MaybeFinish();
    return;
  }
  const auto bytes = input_.cdata();
  const BrowserMessage message = DecodeMessage({static_cast<const char*>(bytes.data()), bytes.size()});
  if (ending_ != Ending::none) {
    // The session is ending: nothing more reaches the program.
  } else if (message.kind == MessageKind::keys) {
    TakeKeys(message.keys);
  } else if (message.kind == MessageKind::size) {
    SetTerminalSize(terminal_.native_handle(), message.columns, message.rows);
  } else {
    ++dropped_;
  }
  // The next read appends to this buffer, so the handled message has to be removed first.
  input_.consume(input_.size());
  ReadBrowser();
}

// Takes a message's keys whole or not at all. With 65000 bytes queued, a message of 1000 would
// pass 65536 and is dropped; the allowance is then not asked, so nothing is charged to it.
void Session::TakeKeys(std::string_view keys) {
  const Clock::time_point now = Clock::now();
  if (queued_.size() + keys.size() > kMostQueuedKeys || !allowance_.Take(keys.size(), now)) {
    ++dropped_;
    return;
  }
  // Only accepted keys put off the idle limit: a size message or dropped keys do not.
  lastInput_ = now;
  queued_ += keys;
  WriteTerminal();
}

// Keeps one write under way at a time. A non-empty writing_ means the terminal is still taking
// bytes from it, so new keys gather in queued_, and the handler calls back here to send them as
// the next batch.
void Session::WriteTerminal() {
  if (!writing_.empty() || queued_.empty() || terminalDone_) {
    return;
  }
  // Swapping leaves queued_ empty and gives the write a string that stays untouched until its
  // handler clears it.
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
    terminalDone_ = true;
    beast::error_code ignored;
    terminal_.close(ignored);
    // The farewell depends on how the session ended: known once the program is reaped.
    if (ending_ != Ending::none) CloseBrowser();
    MaybeFinish();
    return;
  }
  // Output nobody can receive is thrown away, but reading goes on: otherwise the program could
  // block on a full terminal, and its end would go unnoticed.
  if (browserDone_ || browserBroken_ || closing_) {
    ReadTerminal();
    return;
  }
  browser_.binary(true);
  // The next terminal read waits for this write, because both use output_. A slow browser thus
  // slows the program down instead of filling memory.
  browser_.async_write(asio::buffer(output_.data(), size),
                       [self = shared_from_this()](beast::error_code writeError, std::size_t) {
                         if (writeError) {
                           self->browserBroken_ = true;
                           self->End(Ending::visitorLeft);
                         }
                         self->ReadTerminal();
                       });
}

// The watched descriptor refers to the process and becomes readable when it exits, so the exit
// arrives as an ordinary event on the server's thread.
void Session::WatchProgram() {
  watcher_.async_wait(asio::posix::stream_descriptor::wait_read,
                      [self = shared_from_this()](beast::error_code error) {
                        if (!error) self->OnProgramEnded();
                      });
}

void Session::OnProgramEnded() {
  int status = 0;
  // Anything the program left in its process group goes with it, while the group still exists.
  kill(-pid_, SIGKILL);
  // WNOHANG keeps the one thread from blocking. If the program cannot be reaped yet, the watch is
  // set again.
  if (waitpid(pid_, &status, WNOHANG) != pid_) {
    WatchProgram();
    return;
  }
  reaped_ = true;
  beast::error_code ignored;
  watcher_.close(ignored);
  outcome_ += "; " + DescribeStatus(status);
  bool keepFolder = false;
  // No reason so far means the program ended by itself. It counts as failed unless it exited with
  // 0, and only then are records collected, which must happen before the folder is removed.
  if (ending_ == Ending::none) {
    ending_ = Ending::programFailed;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      const Collected collected =
          server_.context().records->Collect(folder_, server_.context().options.recordBytes);
      for (const std::string& name : collected.names) outcome_ += "; record " + name;
      if (!collected.problem.empty()) outcome_ += "; " + collected.problem;
      keepFolder = collected.failed;
      // A collected record outweighs a failure: if one was kept and another failed, the session
      // counts as finished, yet keepFolder still saves the folder.
      ending_ = !collected.names.empty() ? Ending::finished
                : keepFolder             ? Ending::recordNotMoved
                                         : Ending::endedWithoutRecord;
    }
    // End does nothing once ending_ is set, so this path needs its own limit on how long the
    // browser may hold the session.
    closeTimer_.expires_after(kLastScreenTime);
    closeTimer_.async_wait([self = shared_from_this()](beast::error_code error) {
      if (!error) self->CutBrowser();
    });
  }
  if (keepFolder) {
    outcome_ += "; session folder kept: " + folder_;
  } else {
    RemoveSessionFolder(folder_);
  }
  // The exit and the terminal's end can come in either order. Whichever comes second sends the
  // farewell: here, or in OnTerminalOutput.
  if (terminalDone_) CloseBrowser();
  MaybeFinish();
}

// Records the first reason and starts the take-down; later calls change nothing. It returns at
// once, and the session finishes through the handlers that the kill and the close set off.
void Session::End(Ending why) {
  if (ending_ != Ending::none) {
    return;
  }
  ending_ = why;
  // The test matters beyond saving a call: pid_ is -1 until a program has started, and its
  // negation would name process 1. The minus sign addresses the program's whole group.
  if (!reaped_) {
    kill(-pid_, SIGKILL);
  }
  // With a program still attached to the terminal, the farewell is left to OnTerminalOutput, after
  // the remaining output.
  if (terminalDone_) {
    CloseBrowser();
  }
  closeTimer_.expires_after(kHangUpTime);
  closeTimer_.async_wait([self = shared_from_this()](beast::error_code error) {
    if (!error) self->CutBrowser();
  });
}

// Keys only move lastInput_; the timer is not reset for each one. With a limit of 60 seconds and a
// key at 45, it wakes at 60, finds the limit now lies at 105 and sleeps until then.
void Session::WatchIdle() {
  const auto limit = std::chrono::seconds(server_.context().options.idleSeconds);
  idleTimer_.expires_at(lastInput_ + limit);
  idleTimer_.async_wait([self = shared_from_this(), limit](beast::error_code error) {
    if (error || self->ending_ != Ending::none) {
      return;
    }
    if (Clock::now() >= self->lastInput_ + limit) {
      self->End(Ending::idle);
    } else {
      self->WatchIdle();
    }
  });
}

// Runs its closing steps once, guarded by closing_, and needs ending_ to be set because that
// selects the words. The pending browser read then ends, which sets browserDone_.
void Session::CloseBrowser() {
  if (closing_ || browserDone_) {
    return;
  }
  closing_ = true;
  // After a failed write no closing frame can get through, so the socket is cut directly.
  if (browserBroken_) {
    CutBrowser();
    return;
  }
  const Farewell farewell = FarewellOf(ending_);
  browser_.async_close(websocket::close_reason(farewell.code, farewell.text),
                       [self = shared_from_this()](beast::error_code error) {
                         if (error) self->CutBrowser();
                       });
}

// Forces the pending browser read to fail, so a browser that does not answer cannot keep the
// session from finishing.
void Session::CutBrowser() {
  beast::error_code ignored;
  beast::get_lowest_layer(browser_).socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  beast::get_lowest_layer(browser_).close();
}

// Called after each event that may have been the last one awaited; finished_ makes sure the end is
// logged and reported once.
void Session::MaybeFinish() {
  if (finished_ || !reaped_ || !browserDone_ || !terminalDone_) {
    return;
  }
  finished_ = true;
  // Each timer's handler holds a share of the session, so a timer left running would keep the
  // object in memory until it expired.
  idleTimer_.cancel();
  wholeTimer_.cancel();
  closeTimer_.cancel();
  const long seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started_).count();
  const std::string dropped = dropped_ == 0 ? "" : "; " + std::to_string(dropped_) + " messages dropped";
  std::fprintf(stderr, "qorvweb: session %d end: %s after %ld s%s%s\n", id_, FarewellOf(ending_).logWords,
               seconds, outcome_.c_str(), dropped.c_str());
  server_.SessionEnded(id_);
}

}  // namespace web
