// qorvweb's handling of what a browser sends: the first byte picks the part. Even: the bytes
// as a WebSocket client's frames after a good handshake, every message read as the server reads
// it (message limit, decoding, the input allowance on a clock the bytes drive). Odd: the bytes
// as an HTTP request, parsed with the server's limits and answered by its routing. A broken
// rule stops the run (__builtin_trap).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <boost/asio/io_context.hpp>
#include <boost/beast/_experimental/test/stream.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "web/browser_message.h"
#include "web/http_route.h"

namespace {

namespace beast = boost::beast;

constexpr std::size_t kMessageLimit = 4096;

void Frames(std::string_view bytes) {
  boost::asio::io_context io;
  beast::test::stream client(io);
  beast::websocket::stream<beast::test::stream> server(io);
  beast::get_lowest_layer(server).connect(client);
  client.append(
      "GET /session HTTP/1.1\r\nHost: h\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\nOrigin: http://h\r\n\r\n");
  beast::get_lowest_layer(server).append(beast::string_view(bytes.data(), bytes.size()));
  client.close();
  server.read_message_max(kMessageLimit);
  beast::error_code error;
  server.accept(error);
  web::InputAllowance::Clock::time_point now{};
  web::InputAllowance allowance(1024, now);
  beast::flat_buffer buffer;
  while (!error) {
    server.read(buffer, error);
    const auto data = buffer.cdata();
    const std::string_view received(static_cast<const char*>(data.data()), data.size());
    const web::BrowserMessage message = web::DecodeMessage(received);
    if (!error && data.size() > kMessageLimit) __builtin_trap();
    if (message.kind == web::MessageKind::Keys) {
      // The keys are the message's body, as it came.
      if (message.keys.empty() || message.keys != received.substr(1)) __builtin_trap();
      now += std::chrono::milliseconds(static_cast<unsigned char>(message.keys.front()));
      allowance.Take(message.keys.size(), now);
    } else if (message.kind == web::MessageKind::Size &&
               (message.columns < 1 || message.columns > web::kMostColumns || message.rows < 1 ||
                message.rows > web::kMostRows)) {
      __builtin_trap();
    }
    buffer.consume(buffer.size());
  }
}

std::string_view View(beast::string_view text) { return {text.data(), text.size()}; }

void Request(std::string_view bytes, web::Places places) {
  beast::http::request_parser<beast::http::empty_body> parser;
  parser.header_limit(8 * 1024);
  parser.body_limit(0);
  beast::error_code error;
  parser.put(boost::asio::buffer(bytes.data(), bytes.size()), error);
  if (error || !parser.is_header_done()) return;
  const auto& request = parser.get();
  const web::RequestFacts facts{
      View(request.method_string()), View(request.target()), beast::websocket::is_upgrade(request),
      View(request[beast::http::field::host]), View(request[beast::http::field::origin])};
  const web::Decision decision = web::Decide(facts, places, web::HostRule{});
  // A file answer is one of the page's own; a session only from the page's origin, with room.
  if (decision.answer == web::Answer::File && decision.file == nullptr) __builtin_trap();
  if (decision.answer == web::Answer::Session && (places == web::Places::AllTaken || !facts.upgrade ||
                                                  !web::OriginAllowed(facts.origin, facts.host, ""))) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) == 0) {
    Frames(bytes);
  } else {
    Request(bytes, (data[0] & 2) != 0 ? web::Places::AllTaken : web::Places::Free);
  }
  return 0;
}
