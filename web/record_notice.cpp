/*
 * Sends the record in two forms, as decoded text and as plain byte numbers.
 */
#include "web/record_notice.h"

#include "records/code_page.h"
#include "records/json_text.h"

namespace web {
std::string RecordNotice(std::string_view name, std::string_view record) {
  std::string json = "{\"received\": " + records::JsonString(name) +
                     ", \"utf8\": " + records::JsonString(records::Utf8FromCodePage437(record)) +
                     ", \"cp437\": [";
  for (std::size_t i = 0; i < record.size(); ++i) {
    if (i > 0) json += ',';
    // Where char is signed, byte 0x82 would print as -126 without the cast; with it, 130.
    json += std::to_string(static_cast<unsigned char>(record[i]));
  }
  return json + "]}";
}

}  // namespace web
