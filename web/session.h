// One visitor: the WebSocket, the session folder and qorvapp (or, for the viewer, fliview with
// the kit's animations and no record) on its pseudo-terminal. The
// program's output goes to the browser as it comes; the browser's keys go to the program
// within the input allowance. The session ends once, for one reason: the program ended by
// itself, the visitor left, a time limit, bad input, or the server stopping. A record is kept
// when, and as soon as, the program reports it closed whole, whatever ends the session after.
// It is over when the program is reaped and both streams are closed.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "web/browser_message.h"
#include "web/http_route.h"
#include "web/program_report.h"

namespace web {

class Server;

enum class Ending {
  None,
  Finished,  // by itself, with a record kept
  EndedWithoutRecord,
  RecordNotMoved,  // a record was written but stays in the session folder, which is kept
  DiskFull,        // the program's failure report said so
  TooLong,         // the same, with the record file at the record limit
  ProgramFailed,
  VisitorLeft,
  BadInput,
  Idle,
  TimeUp,
  TooMuch,
  ServerStop,
  NoStart
};

// The program's two ends come in either order: reaped, and its terminal's output ended.
enum class ProgramPhase { Running, Reaped, Silent, Gone };

// In this order only: a write that failed leaves nothing to send but a cut.
enum class BrowserPhase {
  Open,
  Broken,    // a write failed
  Closing,   // the closing handshake (or the cut) is under way
  Closed,    // nothing more comes from it
  Released,  // the session's end is logged and the server has let it go
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(Server& server, int id, boost::beast::tcp_stream stream, std::string peer,
          boost::asio::ip::address address,
          boost::beast::http::request<boost::beast::http::empty_body> request, SessionKind kind);
  void Start();
  void End(Ending why);

 private:
  using Clock = std::chrono::steady_clock;

  void OnAccepted(boost::beast::error_code error);
  bool Launch();
  void ReadBrowser();
  void OnBrowserMessage(boost::beast::error_code error);
  void TakeKeys(std::string_view keys);
  void WriteTerminal();
  void ReadTerminal();
  void OnTerminalOutput(boost::beast::error_code error, std::size_t size);
  void SendBrowser(bool text, std::string bytes);
  void WriteBrowser();
  void WatchProgram();
  void WatchReports();
  void TakeReports();
  void KeepRecord(const ProgramReport& report);
  void OnProgramEnded();
  bool AtRecordLimit() const;
  Ending EndingOfProgram(int status) const;
  void WatchIdle();
  void CloseBrowser();
  void CutBrowser();
  void MaybeFinish();
  bool Reaped() const { return programPhase_ == ProgramPhase::Reaped || programPhase_ == ProgramPhase::Gone; }
  bool OutputEnded() const {
    return programPhase_ == ProgramPhase::Silent || programPhase_ == ProgramPhase::Gone;
  }

  Server& server_;
  int id_;
  SessionKind kind_;
  std::string peer_;
  boost::asio::ip::address address_;
  boost::beast::websocket::stream<boost::beast::tcp_stream> browser_;
  boost::beast::http::request<boost::beast::http::empty_body> request_;
  boost::asio::posix::stream_descriptor terminal_;
  boost::asio::posix::stream_descriptor watcher_;
  boost::asio::posix::stream_descriptor reports_;
  ReportLines reportLines_;
  boost::asio::steady_timer idleTimer_;
  boost::asio::steady_timer wholeTimer_;
  boost::asio::steady_timer closeTimer_;
  boost::beast::flat_buffer input_;
  std::array<char, 4096> output_{};
  struct Outgoing {
    bool text = false;  // a notice for the page; else the program's output
    std::string bytes;
  };
  std::deque<Outgoing> outbox_;
  bool sending_ = false;          // a write to the browser is under way
  bool terminalWaiting_ = false;  // the terminal is read again once the outbox is empty
  std::string writing_;           // keys on their way to the program
  std::string queued_;            // keys that came while a write was under way
  InputAllowance allowance_;
  Clock::time_point started_;
  Clock::time_point lastInput_;
  std::string folder_;
  pid_t pid_ = -1;
  Ending ending_ = Ending::None;
  std::string record_;        // the record kept, as named in the records folder
  bool recordStuck_ = false;  // the record could not be moved: its session folder stays
  std::string failure_;       // the program's failure report, as it said
  std::string outcome_;       // for the log: the program's status, the record's name
  std::size_t dropped_ = 0;
  ProgramPhase programPhase_ = ProgramPhase::Gone;  // none yet is none left
  BrowserPhase browserPhase_ = BrowserPhase::Open;
};

}  // namespace web
