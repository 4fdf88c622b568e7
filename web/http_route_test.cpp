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
      {{"GET", "/session", true, host, own}, Places::Free, "https://apply.example", Answer::Forbidden, ""},
      {{"GET", "/session", true, "127.0.0.1:8080", "https://apply.example"},
       Places::Free,
       "https://apply.example",
       Answer::Session,
       ""},
  };
  for (const Case& c : cases) {
    const Decision decision = Decide(c.request, c.places, c.allowedOrigin);
    EXPECT_EQ(decision.answer, c.answer)
        << c.request.method << " " << c.request.target << " " << c.request.origin;
    EXPECT_EQ(decision.file == nullptr ? "" : decision.file->fileName, c.file) << c.request.target;
  }
}

}  // namespace
}  // namespace web
