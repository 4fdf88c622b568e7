#include "web/record_notice.h"

#include <cstdio>

#include "records/code_page.h"

namespace web {
namespace {

// A JSON string of UTF-8 text: quotes, backslashes and control characters escaped.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string RecordNotice(std::string_view name, std::string_view record) {
  std::string json = "{\"received\": " + Quoted(name) +
                     ", \"utf8\": " + Quoted(records::Utf8FromCodePage437(record)) + ", \"cp437\": [";
  for (std::size_t i = 0; i < record.size(); ++i) {
    if (i > 0) json += ',';
    json += std::to_string(static_cast<unsigned char>(record[i]));
  }
  return json + "]}";
}

}  // namespace web
