// Code page 437, the PC's character set: every code 1..255 has a glyph (the smileys, card
// suits and arrows below 32, the house at 127, accented letters, box drawing and Greek above).
// Terminals speak Unicode, so glyphs go out as UTF-8 and typed characters come back through
// the same table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The Unicode code point of a code's glyph (code 0 as a blank).
char32_t GlyphOf(std::uint8_t code);
// What a cell shows: codes 0 and 255 look empty on the PC and go out as a plain blank.
char32_t DisplayedGlyphOf(std::uint8_t code);
// The code whose glyph this is, if the character set has it.
std::optional<std::uint8_t> CodeForGlyph(char32_t glyph);
// Appends a code point as UTF-8 (the glyphs need three bytes at most, a terminal's cell four).
void AppendUtf8(std::string& out, char32_t glyph);

}  // namespace platform
