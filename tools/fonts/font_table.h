// The glyphs of a console font as a C++ table, kept in the source tree, so the programs and
// tools that draw text carry their font inside and need no font file to build or run.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/fonts/psf_font.h"

namespace fonts {

// The code page a console font was drawn for.
enum class CodePage { Cp437, Cp865 };

// The 256 glyphs of code page 437, `glyphHeight` bytes each: the font's first 256 glyphs, with
// the three that code page 865 draws differently put back as code page 437 has them. Empty,
// with the reason in `error`, when the font has other glyph heights or fewer glyphs.
std::optional<std::vector<std::uint8_t>> Cp437Glyphs(const PsfFont& font, int glyphHeight, CodePage drawnFor,
                                                     std::string& error);

// A C++ source that defines `table` (a qualified name, declared in `header` as a std::array of
// 256 * glyphHeight bytes) with the glyphs, one glyph a line.
std::string TableSource(std::span<const std::uint8_t> glyphs, int glyphHeight, const std::string& header,
                        const std::string& table);

}  // namespace fonts
