/*
 * Runs a table of requests through Decide and compares the answer and the name of the file chosen.
 * The rows cover the query string, paths outside the table, a full server, and origins that match
 * or miss either the request's host or a configured origin. No server or socket is needed, because
 * a request is only a few string views.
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
    std::string_view file;
  };
  const std::string_view host = "forms.example:8080";
  const std::string_view own = "http://forms.example:8080";
  // The views refer to literals, which outlive the loop. The last row shows that a configured
  // origin replaces the comparison with the host: the two differ, and the session is still
  // granted.
  const std::vector<Case> cases = {
      {{"GET", "/", false, host, ""}, Places::free, "", Answer::file, "index.html"},
      {{"HEAD", "/?x=1", false, host, ""}, Places::free, "", Answer::file, "index.html"},
      {{"GET", "/xterm.js", false, host, ""}, Places::free, "", Answer::file, "xterm.js"},
      {{"GET", "/kit-mono.ttf", false, host, ""}, Places::allTaken, "", Answer::file, "kit-mono.ttf"},
      {{"GET", "/", false, host, ""}, Places::allTaken, "", Answer::busy, ""},
      {{"GET", "/index.html", false, host, ""}, Places::free, "", Answer::notFound, ""},
      {{"GET", "/../kit/qorvapp.ans", false, host, ""}, Places::free, "", Answer::notFound, ""},
      {{"GET", "/session", false, host, own}, Places::free, "", Answer::notFound, ""},
      {{"GET", "/", true, host, own}, Places::free, "", Answer::notFound, ""},
      {{"POST", "/", false, host, ""}, Places::free, "", Answer::wrongMethod, ""},
      {{"GET", "/session", true, host, own}, Places::free, "", Answer::session, ""},
      {{"GET", "/session?a", true, host, "HTTPS://Forms.Example:8080"},
       Places::free,
       "",
       Answer::session,
       ""},
      {{"GET", "/session", true, host, own}, Places::allTaken, "", Answer::busy, ""},
      {{"GET", "/session", true, host, ""}, Places::free, "", Answer::forbidden, ""},
      {{"GET", "/session", true, host, "http://evil.example"}, Places::free, "", Answer::forbidden, ""},
      {{"GET", "/session", true, host, "http://forms.example"}, Places::free, "", Answer::forbidden, ""},
      {{"GET", "/session", true, host, "ftp://forms.example:8080"}, Places::free, "", Answer::forbidden, ""},
      {{"GET", "/session", true, "", "http://"}, Places::free, "", Answer::forbidden, ""},
      {{"GET", "/session", true, host, own}, Places::free, "https://apply.example", Answer::forbidden, ""},
      {{"GET", "/session", true, "127.0.0.1:8080", "https://apply.example"},
       Places::free,
       "https://apply.example",
       Answer::session,
       ""},
  };
  for (const Case& c : cases) {
    const Decision decision = Decide(c.request, c.places, c.allowedOrigin);
    EXPECT_EQ(decision.answer, c.answer)
        << c.request.method << " " << c.request.target << " " << c.request.origin;
    // Answers other than file must leave the pointer null, which the table writes as an empty
    // name.
    EXPECT_EQ(decision.file == nullptr ? "" : decision.file->fileName, c.file) << c.request.target;
  }
}

}  // namespace
}  // namespace web
