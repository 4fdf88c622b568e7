#include "web/server.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <boost/asio/ip/address.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "web/http_route.h"
#include "web/session.h"

namespace web {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// A page's file to a slow reader; the header's own deadline is an option.
constexpr std::chrono::seconds kResponseTime{10};
// When the open files run out, accepting waits this long instead of failing at once again.
constexpr std::chrono::milliseconds kAcceptPause{100};
constexpr std::uint32_t kMostHeaderBytes = 8 * 1024;

constexpr const char* kBusyPage =
    "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>QOrV application "
    "form</title></head>\n"
    "<body><p>Every place for the QOrV application form is taken just now: please try again in a few "
    "minutes.</p>"
    "</body></html>\n";

// The page's only sources are its own files; no other site may frame it. The terminal's image
// addon decodes sixel pictures with WebAssembly it carries itself.
constexpr const char* kPagePolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self' ws: wss:; style-src 'self' "
    "'unsafe-inline'; frame-ancestors 'none'";

// Copies nothing: the result is valid only as long as the text behind it.
std::string_view View(beast::string_view text) { return {text.data(), text.size()}; }

// Port 0: the address a proxy named, without one.
std::string PeerOf(const asio::ip::tcp::endpoint& peer) {
  return peer.address().to_string() + (peer.port() == 0 ? "" : ":" + std::to_string(peer.port()));
}

bool OutOfFiles(const beast::error_code& error) {
  if (error.category() != asio::error::get_system_category()) return false;
  const int value = error.value();
  return value == EMFILE || value == ENFILE || value == ENOBUFS || value == ENOMEM;
}

bool IsLoopback(const asio::ip::address& address) {
  return address.is_loopback() ||
         (address.is_v6() && address.to_v6().is_v4_mapped() &&
          asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).is_loopback());
}

}  // namespace

// One request on a fresh connection: the answer, then the connection closes, unless the
// request becomes a session.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  // `counted`: the connection counts against its address until it ends.
  Connection(Server& server, int id, asio::ip::tcp::socket socket, asio::ip::tcp::endpoint peer, bool counted)
      : server_(server), id_(id), peer_(std::move(peer)), counted_(counted), stream_(std::move(socket)) {}
  ~Connection() { server_.ConnectionEnded(id_, peer_.address(), counted_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Start() {
    parser_.header_limit(kMostHeaderBytes);
    parser_.body_limit(0);
    stream_.expires_after(std::chrono::seconds(server_.context().options.headerSeconds));
    http::async_read(stream_, buffer_, parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                       if (!error) self->Answer();
                     });
  }

  // Closing the stream makes the pending read or write complete with an error, and its handler
  // then drops its share of this object.
  void Cut() { stream_.close(); }

 private:
  void Answer() {
    http::request<http::empty_body> request = parser_.release();
    const RequestFacts facts{View(request.method_string()), View(request.target()),
                             beast::websocket::is_upgrade(request), View(request[http::field::host]),
                             View(request[http::field::origin])};
    const asio::ip::tcp::endpoint visitor = server_.VisitorOf(peer_, View(request["X-Forwarded-For"]));
    const Decision decision = Decide(facts, server_.PlacesFor(visitor.address()), server_.hostRule());
    stream_.expires_after(kResponseTime);
    switch (decision.answer) {
      // A client sends no frame before it has the handshake's answer; bytes that came early
      // with the request stay in this connection's buffer and are dropped.
      case Answer::Session:
        server_.StartSession(std::move(stream_), visitor, std::move(request), decision.kind);
        return;
      case Answer::File:
        return Respond(request, http::status::ok, decision.file->contentType,
                       server_.context().pageFiles.find(decision.file->fileName)->second);
      case Answer::Busy:
        return Respond(request, http::status::service_unavailable, "text/html; charset=utf-8", kBusyPage);
      case Answer::TooMany:
        return Respond(request, http::status::too_many_requests, "text/plain",
                       "Too many forms from your address just now: please try again later.\n");
      case Answer::WrongHost:
        return Respond(request, http::status::misdirected_request, "text/plain",
                       "This server does not answer for that host name.\n");
      case Answer::NoContent: return Respond(request, http::status::no_content, "", "");
      case Answer::Forbidden:
        return Respond(request, http::status::forbidden, "text/plain",
                       "This page's origin may not open a form.\n");
      case Answer::WrongMethod:
        return Respond(request, http::status::method_not_allowed, "text/plain", "Method not allowed.\n");
      case Answer::NotFound: break;
    }
    Respond(request, http::status::not_found, "text/plain", "Not found.\n");
  }

  void Respond(const http::request<http::empty_body>& request, http::status status, std::string_view type,
               std::string_view body) {
    response_.result(status);
    response_.version(request.version());
    if (!type.empty()) response_.set(http::field::content_type, beast::string_view(type.data(), type.size()));
    response_.set(http::field::cache_control, "no-cache");
    response_.set("Content-Security-Policy", kPagePolicy);
    response_.set("X-Content-Type-Options", "nosniff");
    if (status == http::status::service_unavailable || status == http::status::too_many_requests) {
      response_.set(http::field::retry_after, "180");
    }
    response_.keep_alive(false);
    response_.body() = request.method() == http::verb::head ? std::string() : std::string(body);
    response_.prepare_payload();
    if (request.method() == http::verb::head) {
      response_.content_length(body.size());
    }
    if (status == http::status::no_content) response_.erase(http::field::content_length);
    http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code, std::size_t) {
      beast::error_code ignored;
      self->stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    });
  }

  Server& server_;
  int id_;
  asio::ip::tcp::endpoint peer_;
  bool counted_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  http::request_parser<http::empty_body> parser_;
  http::response<http::string_body> response_;
};

Server::Server(asio::io_context& io, ServerContext context)
    : context_(std::move(context)),
      acceptor_(io),
      signals_(io, SIGTERM, SIGINT, SIGHUP),
      acceptPause_(io),
      limits_({context_.options.connectionsPerAddress, context_.options.sessionsPerAddress,
               context_.options.recordsPerAddressHour}) {}

Server::~Server() { LetGoReserve(); }

bool Server::Listen(std::string& error) {
  beast::error_code code;
  const asio::ip::address address = asio::ip::make_address(context_.options.listenAddress, code);
  if (code) {
    error = "bad listening address " + context_.options.listenAddress + ": " + code.message();
    return false;
  }
  const asio::ip::tcp::endpoint endpoint(address, context_.options.listenPort);
  if (acceptor_.open(endpoint.protocol(), code) ||
      acceptor_.set_option(asio::socket_base::reuse_address(true), code) || acceptor_.bind(endpoint, code) ||
      acceptor_.listen(asio::socket_base::max_listen_connections, code)) {
    error = "cannot listen on " + context_.options.listenAddress + ":" +
            std::to_string(context_.options.listenPort) + ": " + code.message();
    return false;
  }
  signals_.async_wait([this](beast::error_code signalError, int) {
    if (!signalError) Stop();
  });
  hostRule_ = {context_.options.origin, IsLoopback(address), port()};
  HoldReserve();
  Accept();
  return true;
}

// Asks the socket rather than the options, so with a configured port of 0 it gives the port the
// system chose. It gives 0 when the socket is not bound.
std::uint16_t Server::port() const {
  beast::error_code ignored;
  return acceptor_.local_endpoint(ignored).port();
}

// A session that is ending still holds its place until SessionEnded removes it.
bool Server::Full() const { return static_cast<int>(sessions_.size()) >= context_.options.sessions; }

Places Server::PlacesFor(const asio::ip::address& peer) {
  if (Full()) return Places::AllTaken;
  return limits_.MaySession(AddressKey(peer), Clock::now()) ? Places::Free : Places::AddressFull;
}

void Server::ConnectionEnded(int id, const asio::ip::address& peer, bool counted) {
  connections_.erase(id);
  if (counted) limits_.DropConnection(AddressKey(peer), Clock::now());
}

bool Server::FromProxy(const asio::ip::address& peer) const {
  return context_.options.behindProxy && IsLoopback(peer);
}

// The proxy appends the address it was reached from; what comes before is the visitor's word.
asio::ip::tcp::endpoint Server::VisitorOf(const asio::ip::tcp::endpoint& peer,
                                          std::string_view forwardedFor) const {
  if (!FromProxy(peer.address()) || forwardedFor.empty()) return peer;
  std::string_view last = forwardedFor.substr(forwardedFor.rfind(',') + 1);
  last.remove_prefix(std::min(last.find_first_not_of(' '), last.size()));
  last = last.substr(0, last.find(' '));
  beast::error_code error;
  const asio::ip::address address = asio::ip::make_address(std::string(last), error);
  return error ? peer : asio::ip::tcp::endpoint(address, 0);
}

void Server::Accept() {
  acceptor_.async_accept([this](beast::error_code error, asio::ip::tcp::socket socket) {
    if (error == asio::error::operation_aborted || !acceptor_.is_open()) {
      return;
    }
    if (OutOfFiles(error)) return PauseAccepting(error);
    if (outOfFiles_) {
      outOfFiles_ = false;
      std::fprintf(stderr, "qorvweb: accepting again\n");
    }
    if (!error) Admit(std::move(socket));
    Accept();
  });
}

// A connection the server cannot take is closed at once, before it reads a byte.
void Server::Admit(asio::ip::tcp::socket socket) {
  beast::error_code error;
  const asio::ip::tcp::endpoint peer = socket.remote_endpoint(error);
  if (error || connections_.size() >= 4 * static_cast<std::size_t>(context_.options.sessions) + 16) return;
  const bool counted = !FromProxy(peer.address());
  if (counted && !limits_.TakeConnection(AddressKey(peer.address()))) return;
  const int id = nextConnection_++;
  auto connection = std::make_shared<Connection>(*this, id, std::move(socket), peer, counted);
  connections_[id] = connection;
  connection->Start();
}

// Descriptors held back for the server's own work (moving a record, ending a session) while a
// crowd has taken every other one: let go when accepting fails, taken again before it resumes.
bool Server::HoldReserve() {
  for (int& fd : reserve_) {
    if (fd < 0) fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
  }
  return true;
}

void Server::LetGoReserve() {
  for (int& fd : reserve_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

// The waiting connections stay queued until a descriptor is free; trying again at once would
// only fail again, as fast as the processor goes.
void Server::PauseAccepting(const beast::error_code& error) {
  LetGoReserve();
  if (!outOfFiles_) {
    outOfFiles_ = true;
    std::fprintf(stderr, "qorvweb: cannot accept (%s); trying again every %lld ms\n", error.message().c_str(),
                 static_cast<long long>(kAcceptPause.count()));
  }
  acceptPause_.expires_after(kAcceptPause);
  acceptPause_.async_wait([this, error](beast::error_code waitError) {
    if (waitError || !acceptor_.is_open()) return;
    if (HoldReserve()) return Accept();
    PauseAccepting(error);
  });
}

void Server::StartSession(beast::tcp_stream stream, const asio::ip::tcp::endpoint& peer,
                          http::request<http::empty_body> request, SessionKind kind) {
  const int id = nextId_++;
  limits_.TakeSession(AddressKey(peer.address()));
  auto session = std::make_shared<Session>(*this, id, std::move(stream), PeerOf(peer), peer.address(),
                                           std::move(request), kind);
  sessions_[id] = session;
  session->Start();
}

void Server::RecordKept(const asio::ip::address& peer) { limits_.RecordKept(AddressKey(peer), Clock::now()); }

void Server::SessionEnded(int id, const asio::ip::address& peer) {
  sessions_.erase(id);
  limits_.DropSession(AddressKey(peer), Clock::now());
}

// Nothing new is taken and everything under way is ended; the run returns once the last
// session has ended and the last connection closed.
void Server::Stop() {
  std::fprintf(stderr, "qorvweb: stopping, %zu sessions to end\n", sessions_.size());
  beast::error_code ignored;
  acceptor_.close(ignored);
  acceptPause_.cancel();
  signals_.cancel(ignored);
  // Copies: an entry may go while the others are told.
  const auto connections = connections_;
  for (const auto& [id, weak] : connections) {
    if (const auto connection = weak.lock()) connection->Cut();
  }
  const auto sessions = sessions_;
  for (const auto& [id, weak] : sessions) {
    if (const auto session = weak.lock()) session->End(Ending::ServerStop);
  }
}

}  // namespace web
