#include "web/server.h"

#include <signal.h>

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

constexpr std::chrono::seconds kRequestTime{10};
constexpr std::uint32_t kMostHeaderBytes = 8 * 1024;

constexpr const char* kBusyPage =
    "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>QOrV application "
    "form</title></head>\n"
    "<body><p>Every place for the QOrV application form is taken just now: please try again in a few "
    "minutes.</p>"
    "</body></html>\n";

// The page's only sources are its own files; no other site may frame it.
constexpr const char* kPagePolicy =
    "default-src 'self'; connect-src 'self' ws: wss:; style-src 'self' 'unsafe-inline'; frame-ancestors "
    "'none'";

std::string_view View(beast::string_view text) { return {text.data(), text.size()}; }

std::string PeerOf(const asio::ip::tcp::socket& socket) {
  beast::error_code error;
  const asio::ip::tcp::endpoint peer = socket.remote_endpoint(error);
  return error ? std::string("unknown") : peer.address().to_string() + ":" + std::to_string(peer.port());
}

}  // namespace

// One request on a fresh connection: the answer, then the connection closes, unless the
// request becomes a session.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Server& server, int id, asio::ip::tcp::socket socket)
      : server_(server), id_(id), stream_(std::move(socket)) {}
  ~Connection() { server_.ConnectionEnded(id_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Start() {
    parser_.header_limit(kMostHeaderBytes);
    parser_.body_limit(0);
    stream_.expires_after(kRequestTime);
    http::async_read(stream_, buffer_, parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                       if (!error) self->Answer();
                     });
  }

  void Cut() { stream_.close(); }

 private:
  void Answer() {
    http::request<http::empty_body> request = parser_.release();
    const RequestFacts facts{View(request.method_string()), View(request.target()),
                             beast::websocket::is_upgrade(request), View(request[http::field::host]),
                             View(request[http::field::origin])};
    const Decision decision =
        Decide(facts, server_.Full() ? Places::AllTaken : Places::Free, server_.context().options.origin);
    switch (decision.answer) {
      // A client sends no frame before it has the handshake's answer; bytes that came early
      // with the request stay in this connection's buffer and are dropped.
      case Answer::Session: {
        std::string peer = PeerOf(stream_.socket());
        server_.StartSession(std::move(stream_), std::move(peer), std::move(request));
        return;
      }
      case Answer::File:
        return Respond(request, http::status::ok, decision.file->contentType,
                       server_.context().pageFiles.find(decision.file->fileName)->second);
      case Answer::Busy:
        return Respond(request, http::status::service_unavailable, "text/html; charset=utf-8", kBusyPage);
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
    response_.set(http::field::content_type, beast::string_view(type.data(), type.size()));
    response_.set(http::field::cache_control, "no-cache");
    response_.set("Content-Security-Policy", kPagePolicy);
    response_.set("X-Content-Type-Options", "nosniff");
    if (status == http::status::service_unavailable) {
      response_.set(http::field::retry_after, "180");
    }
    response_.keep_alive(false);
    response_.body() = request.method() == http::verb::head ? std::string() : std::string(body);
    response_.prepare_payload();
    if (request.method() == http::verb::head) {
      response_.content_length(body.size());
    }
    http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code, std::size_t) {
      beast::error_code ignored;
      self->stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    });
  }

  Server& server_;
  int id_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  http::request_parser<http::empty_body> parser_;
  http::response<http::string_body> response_;
};

Server::Server(asio::io_context& io, ServerContext context)
    : context_(std::move(context)), acceptor_(io), signals_(io, SIGTERM, SIGINT, SIGHUP) {}

Server::~Server() = default;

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
  Accept();
  return true;
}

std::uint16_t Server::port() const {
  beast::error_code ignored;
  return acceptor_.local_endpoint(ignored).port();
}

bool Server::Full() const { return static_cast<int>(sessions_.size()) >= context_.options.sessions; }

void Server::ConnectionEnded(int id) { connections_.erase(id); }

void Server::Accept() {
  acceptor_.async_accept([this](beast::error_code error, asio::ip::tcp::socket socket) {
    if (error == asio::error::operation_aborted || !acceptor_.is_open()) {
      return;
    }
    if (!error && connections_.size() < 4 * static_cast<std::size_t>(context_.options.sessions) + 16) {
      const int id = nextConnection_++;
      auto connection = std::make_shared<Connection>(*this, id, std::move(socket));
      connections_[id] = connection;
      connection->Start();
    }
    Accept();
  });
}

void Server::StartSession(beast::tcp_stream stream, std::string peer,
                          http::request<http::empty_body> request) {
  const int id = nextId_++;
  auto session = std::make_shared<Session>(*this, id, std::move(stream), std::move(peer), std::move(request));
  sessions_[id] = session;
  session->Start();
}

void Server::SessionEnded(int id) { sessions_.erase(id); }

// Nothing new is taken and everything under way is ended; the run returns once the last
// session has ended and the last connection closed.
void Server::Stop() {
  std::fprintf(stderr, "qorvweb: stopping, %zu sessions to end\n", sessions_.size());
  beast::error_code ignored;
  acceptor_.close(ignored);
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
