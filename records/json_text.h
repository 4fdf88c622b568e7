// JSON text for what is read out of records: a string with its quotes, backslashes and control
// characters escaped (the text itself is UTF-8 already).
#pragma once

#include <string>
#include <string_view>

namespace records {

std::string JsonString(std::string_view utf8);

}  // namespace records
