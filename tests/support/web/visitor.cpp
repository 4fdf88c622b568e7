/*
 * Plays a list of cues over a WebSocket with asynchronous calls. Start connects and shakes hands,
 * then Read renews itself after each message; a message updates the screen or the notice, and
 * CheckCue types what the screen now calls for through Send's queue. Each handler holds a
 * shared_ptr to the visitor, so it must be owned by one before Start. The state has no lock:
 * handlers and callers belong on one thread.
 */
#include "tests/support/web/visitor.h"

#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/websocket/error.hpp>

namespace web::testing {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

}  // namespace

Visitor::Visitor(asio::io_context& io, std::uint16_t port, std::vector<Cue> cues, std::string origin)
    : port_(port), origin_(std::move(origin)), cues_(std::move(cues)), socket_(io) {}

void Visitor::Start() {
  const asio::ip::tcp::endpoint server(asio::ip::make_address("127.0.0.1"), port_);
  beast::get_lowest_layer(socket_).async_connect(server, [self =
                                                              shared_from_this()](beast::error_code error) {
    if (error) return self->Fail("connect", error);
    // The decorator must be set before the handshake, whose request it gives the Origin header.
    self->socket_.set_option(websocket::stream_base::decorator(
        [origin = self->origin_](websocket::request_type& r) { r.set(beast::http::field::origin, origin); }));
    const std::string host = "127.0.0.1:" + std::to_string(self->port_);
    self->socket_.async_handshake(host, "/session", [self](beast::error_code handshakeError) {
      if (handshakeError) return self->Fail("handshake", handshakeError);
      self->opened_ = true;
      self->socket_.binary(true);
      // The first message carries 80 and 25, the size of screen_.
      self->Send("s80,25");
      self->Read();
    });
  });
}

void Visitor::Read() {
  socket_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
    // No further read is started after a close or a failure, which lets go of the handler's hold
    // on the visitor.
    if (error == websocket::error::closed) {
      self->closed_ = true;
      self->reason_ = std::string(self->socket_.reason().reason.c_str());
      self->closeCode_ = self->socket_.reason().code;
      return;
    }
    if (error) return self->Fail("read", error);
    if (self->socket_.got_text()) {
      self->notice_ = beast::buffers_to_string(self->buffer_.cdata());
    } else {
      self->screen_.Feed(beast::buffers_to_string(self->buffer_.cdata()));
    }
    // async_read appends to the buffer, so without this the next message would begin with the old
    // one.
    self->buffer_.consume(self->buffer_.size());
    self->CheckCue();
    self->Read();
  });
}

void Visitor::CheckCue() {
  // A loop, because the screen may already show the following cue as well.
  while (!held_ && next_ < cues_.size() && CueShows(cues_[next_], screen_)) {
    if (atCue && !atCue(*this, cues_[next_])) {
      // next_ stays on this cue, so Resume types its keys without asking atCue a second time.
      held_ = true;
      return;
    }
    Send("k" + cues_[next_].keys);
    ++next_;
  }
}

void Visitor::Resume() {
  if (!held_) return;
  held_ = false;
  Send("k" + cues_[next_].keys);
  ++next_;
  CheckCue();
}

void Visitor::Send(std::string message) {
  outgoing_.push_back(std::move(message));
  WriteNext();
}

void Visitor::WriteNext() {
  // A Beast stream allows one write at a time; the others wait in outgoing_ and the completion
  // handler starts the next. The handler also holds the message, whose bytes must live until the
  // write ends.
  if (writing_ || outgoing_.empty() || closed_ || !error_.empty()) return;
  writing_ = true;
  auto message = std::make_shared<std::string>(std::move(outgoing_.front()));
  outgoing_.erase(outgoing_.begin());
  socket_.async_write(asio::buffer(*message),
                      [self = shared_from_this(), message](beast::error_code error, std::size_t) {
                        self->writing_ = false;
                        if (error) return self->Fail("write", error);
                        self->WriteNext();
                      });
}

void Visitor::Cut() {
  beast::error_code ignored;
  beast::get_lowest_layer(socket_).socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  beast::get_lowest_layer(socket_).close();
}

void Visitor::Fail(const std::string& what, beast::error_code error) {
  // The first error is kept, as later ones may just follow from it. Once set, it also stops
  // WriteNext.
  if (error_.empty()) error_ = what + ": " + error.message();
}

}  // namespace web::testing
