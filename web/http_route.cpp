/*
 * Decides the answer to a request from its method, Host, Origin, target and the places left,
 * without doing any input or output. Decide runs the checks in a fixed order, method and Host
 * first, then Origin for a WebSocket, and places last. HostAllowed and OriginAllowed both follow
 * the configured origin when there is one, and otherwise judge by the request's Host.
 */
#include "web/http_route.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace web {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char can hold for bytes above
           // 127; hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view PathOf(std::string_view target) { return target.substr(0, target.find('?')); }

// The match is exact, so "/index.html" finds nothing. The pointer goes into the constant table and
// stays valid for the whole run.
const PageFile* FileAt(std::string_view path) {
  const auto file = std::find_if(kPageFiles.begin(), kPageFiles.end(),
                                 [&](const PageFile& candidate) { return candidate.target == path; });
  return file == kPageFiles.end() ? nullptr : &*file;
}

// "https://forms.example/" -> "forms.example"
std::string_view AuthorityOf(std::string_view origin) {
  const std::size_t scheme = origin.find("://");
  std::string_view authority = scheme == std::string_view::npos ? origin : origin.substr(scheme + 3);
  return authority.substr(0, authority.find('/'));
}

}  // namespace

bool HostAllowed(std::string_view host, const HostRule& rule) {
  if (!rule.allowedOrigin.empty()) return SameIgnoringCase(host, AuthorityOf(rule.allowedOrigin));
  if (!rule.loopback) return true;
  const std::string port = ":" + std::to_string(rule.port);
  for (const std::string_view name : {"localhost", "127.0.0.1", "[::1]"}) {
    // The lengths are compared first, which rules out trailing text and keeps the second substr
    // from starting past the end, where it would throw.
    if (host.size() == name.size() + port.size() && SameIgnoringCase(host.substr(0, name.size()), name) &&
        host.substr(name.size()) == port) {
      return true;
    }
    // A browser leaves out the port of http:// when it is 80.
    if (rule.port == 80 && SameIgnoringCase(host, name)) return true;
  }
  return false;
}

bool OriginAllowed(std::string_view origin, std::string_view host, std::string_view allowedOrigin) {
  if (origin.empty()) {
    return false;
  }
  if (!allowedOrigin.empty()) {
    return SameIgnoringCase(origin, allowedOrigin);
  }
  if (host.empty()) {
    return false;
  }
  for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (origin.size() == scheme.size() + host.size() &&
        SameIgnoringCase(origin.substr(0, scheme.size()), scheme) &&
        SameIgnoringCase(origin.substr(scheme.size()), host)) {
      return true;
    }
  }
  return false;
}

Decision Decide(const RequestFacts& request, Places places, const HostRule& rule) {
  const bool full = places == Places::AllTaken;
  if (request.method != "GET" && request.method != "HEAD") {
    return {Answer::WrongMethod};
  }
  if (!HostAllowed(request.host, rule)) {
    return {Answer::WrongHost};
  }
  const std::string_view path = PathOf(request.target);
  if ((path == kSessionTarget || path == kViewerTarget) && request.upgrade) {
    if (!OriginAllowed(request.origin, request.host, rule.allowedOrigin)) {
      return {Answer::Forbidden};
    }
    // Reached only after the Origin check, so a foreign page gets Forbidden even when every place
    // is taken.
    if (full) return {Answer::Busy};
    if (places == Places::AddressFull) return {Answer::TooMany};
    return {Answer::Session, nullptr, path == kViewerTarget ? SessionKind::Viewer : SessionKind::Form};
  }
  if (path == kIconTarget && !request.upgrade) {
    return {Answer::NoContent};
  }
  const PageFile* file = FileAt(path);
  // A session target without an upgrade also ends here, as the table has no such path, and so does
  // an upgrade on a page file's path.
  if (file == nullptr || request.upgrade) {
    return {Answer::NotFound};
  }
  // Only the page itself turns a visitor away; its parts are served to a page already loaded.
  if (full && file == &kPageFiles.front()) {
    return {Answer::Busy};
  }
  return {Answer::File, file};
}

}  // namespace web
