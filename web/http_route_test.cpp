/*
 * Exercises the routing rules through tables of requests and expected answers. The first two tests
 * listen on no loopback, so that without an allowed origin any Host passes and the Origin and
 * places rules can be seen alone. The last one turns the loopback rule on and checks the Host
 * names by themselves, then two whole requests through Decide.
 */
#include "web/http_route.h"

#include <gtest/gtest.h>

namespace web {
namespace {

TEST(HttpRoute, Decisions) {
  struct Case {
    RequestFacts request;
    Places places;
    std::string_view allowedOrigin;
    Answer answer;
    // The expected file name, empty for each answer that carries no file.
    std::string_view file;
  };
  const std::string_view host = "forms.example:8080";
  const std::string_view own = "http://forms.example:8080";
  const std::vector<Case> cases = {
      {{"GET", "/", false, host, ""}, Places::Free, "", Answer::File, "index.html"},
      {{"HEAD", "/?x=1", false, host, ""}, Places::Free, "", Answer::File, "index.html"},
      {{"GET", "/xterm.js", false, host, ""}, Places::Free, "", Answer::File, "xterm.js"},
      {{"GET", "/kit-mono.ttf", false, host, ""}, Places::AllTaken, "", Answer::File, "kit-mono.ttf"},
      {{"GET", "/", false, host, ""}, Places::AllTaken, "", Answer::Busy, ""},
      {{"GET", "/index.html", false, host, ""}, Places::Free, "", Answer::NotFound, ""},
      {{"GET", "/../kit/qorvapp.ans", false, host, ""}, Places::Free, "", Answer::NotFound, ""},
      {{"GET", "/session", false, host, own}, Places::Free, "", Answer::NotFound, ""},
      {{"GET", "/", true, host, own}, Places::Free, "", Answer::NotFound, ""},
      {{"POST", "/", false, host, ""}, Places::Free, "", Answer::WrongMethod, ""},
      {{"GET", "/session", true, host, own}, Places::Free, "", Answer::Session, ""},
      {{"GET", "/session?a", true, host, "HTTPS://Forms.Example:8080"},
       Places::Free,
       "",
       Answer::Session,
       ""},
      {{"GET", "/session", true, host, own}, Places::AllTaken, "", Answer::Busy, ""},
      {{"GET", "/session", true, host, ""}, Places::Free, "", Answer::Forbidden, ""},
      {{"GET", "/session", true, host, "http://evil.example"}, Places::Free, "", Answer::Forbidden, ""},
      {{"GET", "/session", true, host, "http://forms.example"}, Places::Free, "", Answer::Forbidden, ""},
      {{"GET", "/session", true, host, "ftp://forms.example:8080"}, Places::Free, "", Answer::Forbidden, ""},
      {{"GET", "/session", true, "", "http://"}, Places::Free, "", Answer::Forbidden, ""},
      {{"GET", "/session", true, "apply.example", own},
       Places::Free,
       "https://apply.example",
       Answer::Forbidden,
       ""},
      {{"GET", "/session", true, "apply.example", "https://apply.example"},
       Places::Free,
       "https://apply.example",
       Answer::Session,
       ""},
      // Behind a proxy the Host is passed on: another is a request for another site.
      {{"GET", "/session", true, "127.0.0.1:8080", "https://apply.example"},
       Places::Free,
       "https://apply.example",
       Answer::WrongHost,
       ""},
      {{"GET", "/", false, "evil.example", ""}, Places::Free, "https://apply.example", Answer::WrongHost, ""},
      {{"GET", "/session", true, host, own}, Places::AddressFull, "", Answer::TooMany, ""},
      {{"GET", "/", false, host, ""}, Places::AddressFull, "", Answer::File, "index.html"},
      {{"GET", "/favicon.ico", false, host, ""}, Places::AllTaken, "", Answer::NoContent, ""},
  };
  for (const Case& c : cases) {
    // The port plays no part here, because it is read only when loopback is true and no origin is
    // set.
    const Decision decision = Decide(c.request, c.places, HostRule{c.allowedOrigin, false, 8080});
    EXPECT_EQ(decision.answer, c.answer)
        << c.request.method << " " << c.request.target << " " << c.request.origin;
    // A null file is compared as an empty name, so this also checks that refusals and sessions
    // carry no file.
    EXPECT_EQ(decision.file == nullptr ? "" : decision.file->fileName, c.file) << c.request.target;
  }
}

// The viewer's WebSocket is a session of its own kind, under the same rules as the form's.
TEST(HttpRoute, TheViewerIsASessionOfItsOwnKindUnderTheSameRules) {
  struct Case {
    std::string_view target;
    std::string_view origin;
    Places places;
    Answer answer;
    // Refusals expect Form, the default of Decision, because the kind is set only with
    // Answer::Session.
    SessionKind kind;
  };
  // "/viewer?x" shows that the query is cut off before the target is compared, and "/viewers" that
  // a longer path with the same beginning doesn't count.
  const std::vector<Case> cases = {
      {"/viewer", "http://forms.example:8080", Places::Free, Answer::Session, SessionKind::Viewer},
      {"/viewer?x", "http://forms.example:8080", Places::Free, Answer::Session, SessionKind::Viewer},
      {"/session", "http://forms.example:8080", Places::Free, Answer::Session, SessionKind::Form},
      {"/viewer", "http://evil.example", Places::Free, Answer::Forbidden, SessionKind::Form},
      {"/viewer", "http://forms.example:8080", Places::AllTaken, Answer::Busy, SessionKind::Form},
      {"/viewer", "http://forms.example:8080", Places::AddressFull, Answer::TooMany, SessionKind::Form},
      {"/viewers", "http://forms.example:8080", Places::Free, Answer::NotFound, SessionKind::Form},
  };
  for (const Case& c : cases) {
    const Decision decision =
        Decide({"GET", c.target, true, "forms.example:8080", c.origin}, c.places, HostRule{"", false, 8080});
    EXPECT_EQ(decision.answer, c.answer) << c.target;
    EXPECT_EQ(decision.kind, c.kind) << c.target;
  }
}

// On the loopback without --origin only the machine's own names are served, so a page
// elsewhere whose name was pointed at 127.0.0.1 (DNS rebinding) cannot open a form.
TEST(HttpRoute, OnTheLoopbackOnlyTheMachinesOwnNames) {
  struct Case {
    std::string_view host;
    std::uint16_t port;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"localhost:8080", 8080, true},   {"127.0.0.1:8080", 8080, true},    {"[::1]:8080", 8080, true},
      {"LocalHost:8080", 8080, true},   {"localhost", 80, true},           {"localhost", 8080, false},
      {"localhost:80", 8080, false},    {"evil.example", 8080, false},     {"evil.example:8080", 8080, false},
      {"127.0.0.2:8080", 8080, false},  {"localhost.:8080", 8080, false},  {"", 8080, false},
      {"localhost:8080x", 8080, false}, {"127.0.0.1:8080:1", 8080, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HostAllowed(c.host, HostRule{"", true, c.port}), c.allowed) << c.host;
  }
  const std::string_view evil = "evil.example:8080";
  // Host and Origin agree here, so the Origin check alone would let this through; the Host check,
  // made earlier, is what refuses it.
  const Decision rebound = Decide({"GET", "/session", true, evil, "http://evil.example:8080"}, Places::Free,
                                  HostRule{"", true, 8080});
  EXPECT_EQ(rebound.answer, Answer::WrongHost);
  // The same request under one of the machine's own names opens a session, so the refusal above
  // came from the name alone.
  const Decision own = Decide({"GET", "/session", true, "localhost:8080", "http://localhost:8080"},
                              Places::Free, HostRule{"", true, 8080});
  EXPECT_EQ(own.answer, Answer::Session);
}

}  // namespace
}  // namespace web
