// What the server answers to a request: one of the page's few files, the WebSocket of a new
// session, or a refusal. Only the fixed table below names files, so no request ever becomes a
// path; the WebSocket is opened only from the page's own origin and while a place is free.
// A request for another host name is refused: on the loopback that is a page elsewhere whose
// name was made to point here (DNS rebinding), which must not drive the form.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace web {

struct PageFile {
  std::string_view target;  // the request's path
  std::string_view fileName;
  std::string_view contentType;
};

inline constexpr std::string_view kSessionTarget = "/session";
// The viewer's session: fliview playing the kit's animations.
inline constexpr std::string_view kViewerTarget = "/viewer";

// The form's sessions and the viewer's share the places and the limits.
enum class SessionKind { Form, Viewer };
// Browsers ask for it unbidden; the page has none.
inline constexpr std::string_view kIconTarget = "/favicon.ico";

inline constexpr std::array<PageFile, 7> kPageFiles = {{
    {"/", "index.html", "text/html; charset=utf-8"},
    {"/qorvweb.js", "qorvweb.js", "text/javascript; charset=utf-8"},
    {"/qorvweb.css", "qorvweb.css", "text/css; charset=utf-8"},
    {"/xterm.js", "xterm.js", "text/javascript; charset=utf-8"},
    {"/xterm.css", "xterm.css", "text/css; charset=utf-8"},
    {"/addon-image.js", "addon-image.js", "text/javascript; charset=utf-8"},
    {"/kit-mono.ttf", "kit-mono.ttf", "font/ttf"},
}};

struct RequestFacts {
  std::string_view method;
  std::string_view target;
  bool upgrade = false;  // a WebSocket upgrade
  std::string_view host;
  std::string_view origin;  // empty when the request has none
};

enum class Answer { File, Session, Busy, TooMany, Forbidden, WrongHost, NotFound, NoContent, WrongMethod };

// AddressFull: the visitor's address holds all the sessions (or kept all the records) it may.
enum class Places { Free, AllTaken, AddressFull };

// Which Host (and so which Origin) a request may name.
struct HostRule {
  std::string_view allowedOrigin;  // the one origin allowed; empty: the page's own, from Host
  bool loopback = false;           // listening on a loopback address
  std::uint16_t port = 0;          // the port listened on
};

struct Decision {
  Answer answer = Answer::NotFound;
  const PageFile* file = nullptr;        // for file
  SessionKind kind = SessionKind::Form;  // for session
};

// `places`: whether a session can start now.
Decision Decide(const RequestFacts& request, Places places, const HostRule& rule);

// With an allowed origin, Host must be its host; else on the loopback only localhost,
// 127.0.0.1 and [::1] with the port; else any.
bool HostAllowed(std::string_view host, const HostRule& rule);

// The allowed origin, or else http:// or https:// with the request's Host.
bool OriginAllowed(std::string_view origin, std::string_view host, std::string_view allowedOrigin);

}  // namespace web
