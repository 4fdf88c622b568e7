#include "web/http_route.h"

#include <gtest/gtest.h>

namespace web {
namespace {

TEST(HttpRoute, Decisions) {
  struct Case {
    RequestFacts request;
    bool full;
    std::string_view allowedOrigin;
    Answer answer;
    std::string_view file;
  };
  const std::string_view host = "forms.example:8080";
  const std::string_view own = "http://forms.example:8080";
  const std::vector<Case> cases = {
      {{"GET", "/", false, host, ""}, false, "", Answer::file, "index.html"},
      {{"HEAD", "/?x=1", false, host, ""}, false, "", Answer::file, "index.html"},
      {{"GET", "/xterm.js", false, host, ""}, false, "", Answer::file, "xterm.js"},
      {{"GET", "/kit-mono.ttf", false, host, ""}, true, "", Answer::file, "kit-mono.ttf"},
      {{"GET", "/", false, host, ""}, true, "", Answer::busy, ""},
      {{"GET", "/index.html", false, host, ""}, false, "", Answer::notFound, ""},
      {{"GET", "/../kit/qorvapp.ans", false, host, ""}, false, "", Answer::notFound, ""},
      {{"GET", "/session", false, host, own}, false, "", Answer::notFound, ""},
      {{"GET", "/", true, host, own}, false, "", Answer::notFound, ""},
      {{"POST", "/", false, host, ""}, false, "", Answer::wrongMethod, ""},
      {{"GET", "/session", true, host, own}, false, "", Answer::session, ""},
      {{"GET", "/session?a", true, host, "HTTPS://Forms.Example:8080"}, false, "", Answer::session, ""},
      {{"GET", "/session", true, host, own}, true, "", Answer::busy, ""},
      {{"GET", "/session", true, host, ""}, false, "", Answer::forbidden, ""},
      {{"GET", "/session", true, host, "http://evil.example"}, false, "", Answer::forbidden, ""},
      {{"GET", "/session", true, host, "http://forms.example"}, false, "", Answer::forbidden, ""},
      {{"GET", "/session", true, host, "ftp://forms.example:8080"}, false, "", Answer::forbidden, ""},
      {{"GET", "/session", true, "", "http://"}, false, "", Answer::forbidden, ""},
      {{"GET", "/session", true, host, own}, false, "https://apply.example", Answer::forbidden, ""},
      {{"GET", "/session", true, "127.0.0.1:8080", "https://apply.example"},
       false,
       "https://apply.example",
       Answer::session,
       ""},
  };
  for (const Case& c : cases) {
    const Decision decision = Decide(c.request, c.full, c.allowedOrigin);
    EXPECT_EQ(decision.answer, c.answer)
        << c.request.method << " " << c.request.target << " " << c.request.origin;
    EXPECT_EQ(decision.file == nullptr ? "" : decision.file->fileName, c.file) << c.request.target;
  }
}

}  // namespace
}  // namespace web
