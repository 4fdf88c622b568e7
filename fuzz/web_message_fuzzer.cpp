// qorvweb's handling of what comes from outside: the first byte picks the part. Its bits 2-3
// at 1: the bytes as what qorvapp says on its pipe, each record it claims checked against a
// session folder (the record rule: kept only when the claim names the file with its exact size,
// within the limit). At 2: the bytes as one request to the real server on 127.0.0.1 (its accept
// loop, the count per address with the bits 4-7 as that address's other open connections, the
// routing and the answer). Else, bit 0 even: the bytes as a WebSocket client's frames after a
// good handshake, every message read as the server reads it (message limit, decoding, the
// input allowance on a clock the bytes drive); odd: the bytes as an HTTP request, parsed with
// the server's limits and answered by its routing. A broken rule stops the run
// (__builtin_trap).
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/_experimental/test/stream.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "web/browser_message.h"
#include "web/http_route.h"
#include "web/program_report.h"
#include "web/record_store.h"
#include "web/server.h"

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

// A folder of its own for the run, made once and removed at the end.
const std::string& Scratch() {
  static const struct Folder {
    Folder() {
      std::string pattern = (std::filesystem::temp_directory_path() / "web-fuzz-XXXXXX").string();
      path = mkdtemp(pattern.data());
      std::filesystem::create_directories(path + "/session");
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string path;
  } folder;
  return folder.path;
}

constexpr std::size_t kRecordLimit = 64;

// The session folder holds a qorv.art of as many bytes as the first byte says.
void Reports(std::string_view bytes) {
  if (bytes.empty()) return;
  const std::string session = Scratch() + "/session";
  const std::size_t written = static_cast<unsigned char>(bytes.front()) % 100;
  std::ofstream(session + "/qorv.art", std::ios::binary) << std::string(written, 'r');
  web::RecordStore store(Scratch() + "/records");
  web::ReportLines lines;
  const std::string_view stream = bytes.substr(1);
  // Fed in pieces, as a pipe gives them.
  for (std::size_t at = 0; at < stream.size(); at += 7) {
    for (const std::string& line : lines.Feed(stream.substr(at, 7))) {
      if (line.size() > web::ReportLines::kMostReportBytes || line.find('\n') != std::string::npos)
        __builtin_trap();
      const web::ProgramReport report = web::ParseReport(line);
      if (report.kind == web::ReportKind::Failed && report.message.empty()) __builtin_trap();
      if (report.kind != web::ReportKind::RecordClosed) continue;
      const web::Collected collected = store.Collect(session, {report.fileName, report.bytes}, kRecordLimit);
      const bool rightful =
          report.fileName == "qorv.art" && report.bytes == written && written <= kRecordLimit;
      if (collected.name.empty() == rightful) __builtin_trap();
      if (!collected.name.empty()) std::filesystem::remove(Scratch() + "/records/" + collected.name);
    }
  }
}

bool Answered(std::string_view response) {
  if (response.empty()) return true;  // closed unanswered: a request that is not one, or over the count
  for (const char* status : {"101", "200", "204", "403", "404", "405", "421", "429", "503"}) {
    if (response.starts_with(std::string("HTTP/1.1 ") + status + " ") ||
        response.starts_with(std::string("HTTP/1.0 ") + status + " ")) {
      return true;
    }
  }
  return false;
}

// The real server, no program behind it (a session ends as not started), on a free port.
void Accepted(std::string_view bytes, int others) {
  namespace asio = boost::asio;
  asio::io_context io;
  web::ServerContext context;
  context.options.listenPort = 0;
  context.options.connectionsPerAddress = 4;
  context.appPath = "/nonexistent/qorvapp";
  context.workFolder = Scratch() + "/sessions";
  std::filesystem::create_directories(context.workFolder);
  for (const web::PageFile& file : web::kPageFiles) context.pageFiles[std::string(file.fileName)] = "page";
  web::RecordStore records(Scratch() + "/records");
  context.records = &records;
  web::Server server(io, std::move(context));
  std::string error;
  if (!server.Listen(error)) return;
  const asio::ip::tcp::endpoint to(asio::ip::make_address("127.0.0.1"), server.port());
  std::vector<std::unique_ptr<asio::ip::tcp::socket>> crowd;
  for (int i = 0; i < others; ++i) {
    crowd.push_back(std::make_unique<asio::ip::tcp::socket>(io));
    crowd.back()->connect(to);
  }
  asio::ip::tcp::socket client(io);
  client.connect(to);
  asio::write(client, asio::buffer(bytes.data(), bytes.size()));
  client.shutdown(asio::ip::tcp::socket::shutdown_send);
  std::string response;
  bool done = false;
  asio::async_read(client, asio::dynamic_buffer(response),
                   [&done](const boost::system::error_code&, std::size_t) { done = true; });
  for (int turn = 0; !done && turn < 10'000; ++turn) io.run_one_for(std::chrono::milliseconds(100));
  if (!done || !Answered(response)) __builtin_trap();
  crowd.clear();
  server.Stop();
  io.run();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch ((data[0] >> 2) & 3) {
    case 1: Reports(bytes); break;
    case 2: Accepted(bytes, data[0] >> 4); break;
    default:
      if ((data[0] & 1) == 0) {
        Frames(bytes);
      } else {
        Request(bytes, (data[0] & 2) != 0 ? web::Places::AllTaken : web::Places::Free);
      }
  }
  return 0;
}
