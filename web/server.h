// The server: one listening socket on one thread. A request gets a page file, a refusal, or a
// WebSocket that becomes a session. SIGTERM, SIGINT and SIGHUP (its terminal closed) end every
// session and then the server.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>

#include "web/address_limits.h"
#include "web/http_route.h"
#include "web/options.h"
#include "web/record_store.h"
#include "web/session_folder.h"

namespace web {

class Connection;
class Session;

// What sessions share: the settings, the kit, the records folder, the place count.
struct ServerContext {
  Options options;
  std::string appPath;
  std::string viewerPath;
  std::string workFolder;
  KitFiles screens;
  KitFiles animations;
  std::map<std::string, std::string, std::less<>> pageFiles;  // file name -> bytes
  RecordStore* records = nullptr;
};

class Server {
 public:
  using Clock = std::chrono::steady_clock;

  Server(boost::asio::io_context& io, ServerContext context);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds and starts accepting; false with `error` set when the address cannot be used.
  bool Listen(std::string& error);
  std::uint16_t port() const;

  const ServerContext& context() const { return context_; }
  const HostRule& hostRule() const { return hostRule_; }
  bool Full() const;
  // Whether a session from `peer` may start now.
  Places PlacesFor(const boost::asio::ip::address& peer);
  void ConnectionEnded(int id, const boost::asio::ip::address& peer, bool counted);
  // Who the visitor is: the peer, or behind the proxy the address it names.
  boost::asio::ip::tcp::endpoint VisitorOf(const boost::asio::ip::tcp::endpoint& peer,
                                           std::string_view forwardedFor) const;
  // Starts a session on an upgraded request's socket; the caller checked PlacesFor() first.
  void StartSession(boost::beast::tcp_stream stream, const boost::asio::ip::tcp::endpoint& peer,
                    boost::beast::http::request<boost::beast::http::empty_body> request, SessionKind kind);
  void RecordKept(const boost::asio::ip::address& peer);
  void SessionEnded(int id, const boost::asio::ip::address& peer);
  // Takes nothing new and ends everything under way (as SIGTERM does); the io_context's run
  // returns once the last session and connection are gone.
  void Stop();

 private:
  void Accept();
  void Admit(boost::asio::ip::tcp::socket socket);
  void PauseAccepting(const boost::beast::error_code& error);
  bool FromProxy(const boost::asio::ip::address& peer) const;
  bool HoldReserve();
  void LetGoReserve();

  ServerContext context_;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::signal_set signals_;
  boost::asio::steady_timer acceptPause_;
  bool outOfFiles_ = false;  // accepting is paused: said once in the log
  std::array<int, 2> reserve_ = {-1, -1};
  HostRule hostRule_;
  AddressLimits limits_;
  std::map<int, std::weak_ptr<Session>> sessions_;
  // Connections not yet sessions, capped so a crowd of them cannot use up the open files.
  std::map<int, std::weak_ptr<Connection>> connections_;
  int nextId_ = 1;
  int nextConnection_ = 1;
};

}  // namespace web
