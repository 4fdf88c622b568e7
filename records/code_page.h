// Records are in code page 437, as the form's PC wrote them; the group reads them in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace records {

// The bytes as UTF-8 text (glibc's own table, IBM437); every byte has a character.
std::string Utf8FromCodePage437(std::string_view bytes);

}  // namespace records
