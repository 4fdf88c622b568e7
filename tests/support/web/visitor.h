// For tests and benchmarks: a visitor without a browser. It opens the WebSocket as the page
// does, feeds what comes into a terminal emulator (libvterm) and types each cue's keys once the
// cue shows, on one thread with any number of other visitors.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "tests/support/e2e/emulated_terminal.h"
#include "tests/support/web/form_cues.h"

namespace web::testing {

class Visitor : public std::enable_shared_from_this<Visitor> {
 public:
  Visitor(boost::asio::io_context& io, std::uint16_t port, std::vector<Cue> cues, std::string origin);

  // Called when a cue shows, before its keys are typed; returning false holds the visitor
  // there until Resume().
  std::function<bool(Visitor&, const Cue&)> atCue;

  void Start();
  void Resume();  // on the visitor's thread
  void Send(std::string message);
  void Cut();  // drops the connection without a closing handshake, as a crashed browser

  bool opened() const { return opened_; }
  bool closed() const { return closed_; }                // the server closed the WebSocket
  const std::string& reason() const { return reason_; }  // its closing reason
  std::uint16_t closeCode() const { return closeCode_; }
  const std::string& error() const { return error_; }    // set when the connection failed
  const std::string& notice() const { return notice_; }  // the server's text message, if one came
  std::size_t cuesDone() const { return next_; }
  bool allCuesDone() const { return next_ == cues_.size(); }
  const e2e::EmulatedTerminal& screen() const { return screen_; }

 private:
  void Read();
  void CheckCue();
  void Fail(const std::string& what, boost::beast::error_code error);
  void WriteNext();

  std::uint16_t port_;
  std::string origin_;
  std::vector<Cue> cues_;
  std::size_t next_ = 0;
  bool held_ = false;
  boost::beast::websocket::stream<boost::beast::tcp_stream> socket_;
  boost::beast::flat_buffer buffer_;
  std::vector<std::string> outgoing_;
  bool writing_ = false;
  e2e::EmulatedTerminal screen_{25, 80};
  bool opened_ = false;
  bool closed_ = false;
  std::string reason_;
  std::string notice_;
  std::uint16_t closeCode_ = 0;
  std::string error_;
};

}  // namespace web::testing
