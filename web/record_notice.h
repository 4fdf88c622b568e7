// What the page hears once the visitor's record is kept: its name and the record itself, in
// code page 437 as the group receives it and in UTF-8, for the visitor to download from the page.
// A WebSocket text message of JSON: {"received": NAME, "utf8": TEXT, "cp437": [BYTE, ...]}.
#pragma once

#include <string>
#include <string_view>

namespace web {

std::string RecordNotice(std::string_view name, std::string_view record);

}  // namespace web
