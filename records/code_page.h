// Records are in code page 437, as the form's PC wrote them; the group reads them in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace records {

// The bytes as UTF-8 text (glibc's own table, IBM437); every byte has a character.
std::string Utf8FromCodePage437(std::string_view bytes);

// The same, with the control bytes (0x00 to 0x1F, 0x7F) as the glyphs the PC showed for them
// (☺, ←, ⌂), so that text read from a record can be shown and never steers a terminal.
std::string GlyphsFromCodePage437(std::string_view bytes);

}  // namespace records
