// What the server answers to a request: one of the page's few files, the WebSocket of a new
// session, or a refusal. Only the fixed table below names files, so no request ever becomes a
// path; the WebSocket is opened only from the page's own origin and while a place is free.
#pragma once

#include <array>
#include <string_view>

namespace web {

struct PageFile {
  std::string_view target;  // the request's path
  std::string_view fileName;
  std::string_view contentType;
};

inline constexpr std::string_view kSessionTarget = "/session";

inline constexpr std::array<PageFile, 6> kPageFiles = {{
    {"/", "index.html", "text/html; charset=utf-8"},
    {"/qorvweb.js", "qorvweb.js", "text/javascript; charset=utf-8"},
    {"/qorvweb.css", "qorvweb.css", "text/css; charset=utf-8"},
    {"/xterm.js", "xterm.js", "text/javascript; charset=utf-8"},
    {"/xterm.css", "xterm.css", "text/css; charset=utf-8"},
    {"/kit-mono.ttf", "kit-mono.ttf", "font/ttf"},
}};

struct RequestFacts {
  std::string_view method;
  std::string_view target;
  bool upgrade = false;  // a WebSocket upgrade
  std::string_view host;
  std::string_view origin;  // empty when the request has none
};

enum class Answer { File, Session, Busy, Forbidden, NotFound, WrongMethod };

enum class Places { Free, AllTaken };

struct Decision {
  Answer answer = Answer::NotFound;
  const PageFile* file = nullptr;  // for file
};

// `places`: whether a session can start now. `allowedOrigin`: the one origin allowed; empty
// means the page's own, http:// or https:// with the request's Host.
Decision Decide(const RequestFacts& request, Places places, std::string_view allowedOrigin);

bool OriginAllowed(std::string_view origin, std::string_view host, std::string_view allowedOrigin);

}  // namespace web
