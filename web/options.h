// The command line of qorvweb: where the kit, the records and the page are, where it listens,
// and the limits a public service needs. Every limit has a default fit for the open Internet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace web {

struct Options {
  std::string kitFolder;      // the five screens and the animations are copied from here
  std::string recordsFolder;  // finished records are moved here
  std::string workFolder;     // session folders; empty: "sessions" beside the records folder
  std::string appPath;        // empty: the qorvapp beside qorvweb, else on PATH
  std::string viewerPath;     // empty: the fliview beside qorvweb, else on PATH
  std::string pageFolder;     // empty: share/qorvweb beside qorvweb's bin/
  std::string listenAddress = "127.0.0.1";
  std::uint16_t listenPort = 8080;
  std::string origin;  // empty: the page's own, from the request's Host
  int sessions = 32;
  int idleSeconds = 15 * 60;
  int sessionSeconds = 60 * 60;
  std::size_t inputBytesPerSecond = 4096;
  std::size_t messageBytes = 4096;
  std::size_t recordBytes = 64 * 1024;
  int cpuSeconds = 120;
  int headerSeconds = 5;           // for a request's header to come in whole
  int connectionsPerAddress = 16;  // requests open at once from one address
  int sessionsPerAddress = 4;
  int recordsPerAddressHour = 10;  // records kept from one address in the last hour
  // A proxy on this machine passes every visitor on: its requests are not counted against
  // one address, and the visitor's is the last of X-Forwarded-For.
  bool behindProxy = false;
};

struct ParsedOptions {
  std::optional<Options> options;  // empty when the program should stop at once
  int status = 0;                  // the exit status then: 0 after --help/--version, 2 on misuse
  std::string message;             // what to print then (usage error or help text)
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

// "ADDR:PORT" or "[ADDR]:PORT"; false when either part is missing or the port is out of range.
bool ParseListen(const std::string& text, std::string& address, std::uint16_t& port);

}  // namespace web
