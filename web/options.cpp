// Options are read strictly: an unknown option, a missing value or a number out of range is a
// usage error (status 2), so a typo in a unit file never starts a server with other limits.
#include "web/options.h"

#include <charconv>
#include <functional>
#include <map>

namespace web {
namespace {

// Misuse prints this after its message and ParseOptions puts it at the head of the help text, so
// it carries its own line feed.
constexpr const char* kSynopsis = "usage: qorvweb --kit DIR --records DIR [--listen ADDR:PORT] [options]\n";

// The defaults quoted here are plain text, not taken from Options: a default changed in
// web/options.h, such as the 15 * 60 behind the 900 of --idle, must be changed here by hand.
constexpr const char* kDescription =
    "Serves the application form qorvapp in a browser and collects the finished\n"
    "records; beside it the animation viewer fliview plays the kit's animations.\n"
    "  --kit DIR               the kit folder: the five screens and the animations\n"
    "  --records DIR           where finished records are moved (made if missing)\n"
    "  --listen ADDR:PORT      the address to listen on (default 127.0.0.1:8080)\n"
    "  --work DIR              session folders (default: sessions beside --records)\n"
    "  --app PATH              qorvapp (default: the one beside qorvweb, else PATH)\n"
    "  --viewer PATH           the fliview program (default: found as qorvapp is)\n"
    "  --page DIR              the page's files (default: share/qorvweb beside bin/)\n"
    "  --origin URL            the only Origin allowed (default: the page's own)\n"
    "  --sessions N            sessions at once (default 32)\n"
    "  --idle SECONDS          a session ends after this long idle (default 900)\n"
    "  --session-time SECONDS  the longest a session lasts (default 3600)\n"
    "  --input-rate BYTES      bytes per second a browser may send (default 4096)\n"
    "  --message-limit BYTES   the largest message from a browser (default 4096)\n"
    "  --record-limit BYTES    the largest record kept (default 65536)\n"
    "  --cpu-limit SECONDS     processor time of each session's program (default 120)\n"
    "  --header-time SECONDS   for a request's header to come in (default 5)\n"
    "  --address-requests N    requests open at once from one address (default 16)\n"
    "  --address-sessions N    sessions at once from one address (default 4)\n"
    "  --address-records N     records kept from one address in an hour (default 10)\n"
    "  --behind-proxy          a proxy on this machine names each visitor in\n"
    "                          X-Forwarded-For\n"
    "  -h, --help              show this help and exit\n"
    "  --version               show the version and exit\n";

// The whole text must be one number from low to high, both included. std::from_chars skips no
// blanks and takes no plus sign, and it stops at the first character that does not fit: "3x" gives
// 3 with end short of the text's end, so it is refused. An empty text or a number too big for the
// type sets error. On failure out keeps its old value.
template <typename Number>
bool ParseNumber(const std::string& text, Number low, Number high, Number& out) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return false;
  }
  out = value;
  return true;
}

using Setter = std::function<bool(Options&, const std::string&)>;

// Captures the member pointer and the range by value, so the setter can outlive this call. The
// std::size_t fields name the type outright in the table, because their int literals would
// otherwise make the compiler deduce two different types for Number.
template <typename Number>
Setter NumberSetter(Number Options::*field, Number low, Number high) {
  return [=](Options& options, const std::string& value) {
    return ParseNumber(value, low, high, options.*field);
  };
}

// The field is written before the check; an empty value leaves it empty and returns false, upon
// which ParseOptions drops the whole Options.
Setter TextSetter(std::string Options::*field) {
  return [=](Options& options, const std::string& value) {
    options.*field = value;
    return !value.empty();
  };
}

// Built once, at the first call, and shared by later ones. An option that takes a value needs only
// an entry here; those without one are handled by name in ParseOptions.
const std::map<std::string, Setter>& Setters() {
  static const std::map<std::string, Setter> setters = {
      {"--kit", TextSetter(&Options::kitFolder)},
      {"--records", TextSetter(&Options::recordsFolder)},
      {"--work", TextSetter(&Options::workFolder)},
      {"--app", TextSetter(&Options::appPath)},
      {"--viewer", TextSetter(&Options::viewerPath)},
      {"--page", TextSetter(&Options::pageFolder)},
      {"--origin", TextSetter(&Options::origin)},
      {"--listen",
       [](Options& options, const std::string& value) {
         return ParseListen(value, options.listenAddress, options.listenPort);
       }},
      {"--sessions", NumberSetter(&Options::sessions, 1, 10'000)},
      {"--idle", NumberSetter(&Options::idleSeconds, 1, 24 * 3600)},
      {"--session-time", NumberSetter(&Options::sessionSeconds, 1, 24 * 3600)},
      {"--input-rate", NumberSetter<std::size_t>(&Options::inputBytesPerSecond, 16, 1 << 24)},
      {"--message-limit", NumberSetter<std::size_t>(&Options::messageBytes, 16, 1 << 24)},
      {"--record-limit", NumberSetter<std::size_t>(&Options::recordBytes, 1024, 1 << 30)},
      {"--cpu-limit", NumberSetter(&Options::cpuSeconds, 1, 24 * 3600)},
      {"--header-time", NumberSetter(&Options::headerSeconds, 1, 600)},
      {"--address-requests", NumberSetter(&Options::connectionsPerAddress, 1, 100'000)},
      {"--address-sessions", NumberSetter(&Options::sessionsPerAddress, 1, 10'000)},
      {"--address-records", NumberSetter(&Options::recordsPerAddressHour, 1, 100'000)},
  };
  return setters;
}

ParsedOptions Misuse(const std::string& message) {
  return {std::nullopt, 2, "qorvweb: " + message + "\n" + kSynopsis};
}

}  // namespace

bool ParseListen(const std::string& text, std::string& address, std::uint16_t& port) {
  // The last colon parts address and port, since an IPv6 address has colons of its own: "[::1]:0"
  // splits into "[::1]" and "0", while "8080" has no colon and ":80" no address.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) {
    return false;
  }
  std::string host = text.substr(0, colon);
  if (host.front() == '[') {
    // Fewer than three characters would be an empty pair of brackets. "[::1:80" splits into "[::1"
    // and "80" and fails here for want of the closing bracket.
    if (host.size() < 3 || host.back() != ']') {
      return false;
    }
    host = host.substr(1, host.size() - 2);
  }
  std::uint16_t number = 0;
  if (!ParseNumber<std::uint16_t>(text.substr(colon + 1), 0, 65535, number)) {
    return false;
  }
  // Both results are written only once both parts have passed, so a refused text leaves the
  // caller's address and port as they were.
  address = host;
  port = number;
  return true;
}

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    // Help and version end the reading at once, before the check for --kit and --records; a
    // mistake earlier on the line is still reported first.
    if (name == "--help" || name == "-h") {
      return {std::nullopt, 0, std::string(kSynopsis) + "\n" + kDescription};
    }
    if (name == "--version") {
      return {std::nullopt, 0, "qorvweb (QOrV kit) " QORV_VERSION "\n"};
    }
    if (name == "--behind-proxy") {
      options.behindProxy = true;
      continue;
    }
    const auto setter = Setters().find(name);
    if (setter == Setters().end()) {
      return Misuse("unknown option " + name);
    }
    if (i + 1 == arguments.size()) {
      return Misuse(name + " needs a value");
    }
    // The increment takes the value off the list, so a value that looks like an option is not read
    // as one, and arguments[i] in the message below is then the value. An option given twice keeps
    // its last value.
    if (!setter->second(options, arguments[++i])) {
      return Misuse("bad value for " + name + ": '" + arguments[i] + "'");
    }
  }
  // Neither folder has a default and TextSetter refuses an empty value, so an empty field here
  // means that the option was not given.
  if (options.kitFolder.empty() || options.recordsFolder.empty()) {
    return Misuse("--kit and --records are needed");
  }
  return {options, 0, {}};
}

}  // namespace web
