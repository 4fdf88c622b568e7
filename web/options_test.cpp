/*
 * Checks the command line through ParseOptions alone, with argument lists that leave out the
 * program's own name. One test pins the defaults, one sets each option and reads the fields back,
 * and two cover the ways in which no Options come out: misuse with status 2, help and version with
 * status 0. ParseListen and the number ranges are reached through the options that use them. A new
 * option needs a value in the second test, and a changed default has to be changed in the first.
 */
#include "web/options.h"

#include <gtest/gtest.h>

namespace web {
namespace {

// Gives just the two options that have no default, so the other fields checked here keep what
// web/options.h sets.
TEST(Options, DefaultsAreForAPublicServiceOnTheLoopback) {
  const ParsedOptions parsed = ParseOptions({"--kit", "k", "--records", "r"});
  // Has to be an ASSERT: the lines below dereference the optional, which is empty after a usage
  // error.
  ASSERT_TRUE(parsed.options);
  EXPECT_EQ(parsed.options->listenAddress, "127.0.0.1");
  EXPECT_EQ(parsed.options->listenPort, 8080);
  EXPECT_EQ(parsed.options->sessions, 32);
  EXPECT_EQ(parsed.options->idleSeconds, 900);
  EXPECT_EQ(parsed.options->sessionSeconds, 3600);
  // Compares four fields at once; a failure shows both tuples, in the order of the std::tie.
  EXPECT_EQ(std::tie(parsed.options->headerSeconds, parsed.options->connectionsPerAddress,
                     parsed.options->sessionsPerAddress, parsed.options->recordsPerAddressHour),
            std::make_tuple(5, 16, 4, 10));
  EXPECT_FALSE(parsed.options->behindProxy);
}

// The values differ from the defaults, so an option that is accepted but not stored shows up.
// Within each tuple below they also differ from one another, so two options writing to each
// other's fields would be noticed there.
TEST(Options, EveryValueIsRead) {
  const ParsedOptions parsed = ParseOptions({"--kit",
                                             "k",
                                             "--records",
                                             "r",
                                             "--listen",
                                             "[::1]:0",
                                             "--sessions",
                                             "3",
                                             "--idle",
                                             "5",
                                             "--session-time",
                                             "6",
                                             "--input-rate",
                                             "100",
                                             "--message-limit",
                                             "200",
                                             "--record-limit",
                                             "2048",
                                             "--cpu-limit",
                                             "7",
                                             "--app",
                                             "/a",
                                             "--viewer",
                                             "/v",
                                             "--work",
                                             "/w",
                                             "--page",
                                             "/p",
                                             "--origin",
                                             "https://forms.example",
                                             "--header-time",
                                             "8",
                                             "--address-requests",
                                             "9",
                                             "--address-sessions",
                                             "2",
                                             "--address-records",
                                             "3",
                                             "--behind-proxy"});
  ASSERT_TRUE(parsed.options) << parsed.message;
  const Options& o = *parsed.options;
  // The brackets of "[::1]:0" only keep the address apart from the port and are not stored.
  EXPECT_EQ(o.listenAddress, "::1");
  // Zero is the lowest port ParseListen takes and must not be mistaken for a missing one.
  EXPECT_EQ(o.listenPort, 0);
  EXPECT_EQ(std::tie(o.sessions, o.idleSeconds, o.sessionSeconds, o.cpuSeconds), std::make_tuple(3, 5, 6, 7));
  // The expected numbers are made std::size_t like the fields, so that no signed number is
  // compared with an unsigned one.
  EXPECT_EQ(std::tie(o.inputBytesPerSecond, o.messageBytes, o.recordBytes),
            std::make_tuple(std::size_t{100}, std::size_t{200}, std::size_t{2048}));
  EXPECT_EQ(std::tie(o.appPath, o.viewerPath, o.workFolder, o.pageFolder, o.origin),
            std::make_tuple("/a", "/v", "/w", "/p", "https://forms.example"));
  EXPECT_EQ(std::tie(o.headerSeconds, o.connectionsPerAddress, o.sessionsPerAddress, o.recordsPerAddressHour),
            std::make_tuple(8, 9, 2, 3));
  EXPECT_TRUE(o.behindProxy);
}

// Each list is wrong in one way. The first two pass the loop and fail at the final check for both
// folders; the others fail at the option itself. The limits are tried just outside their ranges: 0
// sessions where 1 is the least, 601 seconds where 600 is the most, port 65536 where 65535 is.
TEST(Options, MisuseIsStatusTwo) {
  const std::vector<std::vector<std::string>> misuses = {
      {},
      {"--kit", "k"},
      {"--kit", "k", "--records"},
      {"--kit", "k", "--records", "r", "--bogus"},
      {"--kit", "k", "--records", "r", "--sessions", "0"},
      {"--kit", "k", "--records", "r", "--sessions", "3x"},
      {"--kit", "k", "--records", "r", "--idle", "-1"},
      {"--kit", "k", "--records", "r", "--address-sessions", "0"},
      {"--kit", "k", "--records", "r", "--header-time", "601"},
      {"--kit", "k", "--records", "r", "--listen", "8080"},
      {"--kit", "k", "--records", "r", "--listen", "127.0.0.1:65536"},
      {"--kit", "k", "--records", "r", "--listen", "[::1:80"},
      {"--kit", "", "--records", "r"},
  };
  for (const auto& arguments : misuses) {
    const ParsedOptions parsed = ParseOptions(arguments);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.status, 2);
    // The synopsis has to follow whatever the message says, so this holds for each kind of misuse.
    EXPECT_NE(parsed.message.find("usage: qorvweb"), std::string::npos);
  }
}

// Neither list names a folder: both options must work without --kit and --records. The empty
// optional tells the caller to stop, and the status tells this stop from misuse.
TEST(Options, HelpAndVersionStopWithStatusZero) {
  for (const char* option : {"--help", "--version"}) {
    const ParsedOptions parsed = ParseOptions({option});
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.status, 0);
    EXPECT_NE(parsed.message.find("qorvweb"), std::string::npos);
  }
}

}  // namespace
}  // namespace web
