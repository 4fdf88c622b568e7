/*
 * Turns SDL keyboard input into PC key codes by two routes that share the keys between them.
 * KeyForKeyDown tries named keys, then control keys, then Ctrl or Alt letters, and gives nothing
 * for a plain letter or digit. Those come through KeysForText, which decodes UTF-8 one code point
 * at a time. A caller checks TextCounts before using text, so that a Ctrl or left Alt combination
 * isn't entered twice.
 */
#include "platform/host/window/sdl_keys.h"

#include <SDL2/SDL_keycode.h>

#include "platform/text/cp437.h"

namespace platform::window {
namespace {

// The BIOS looked at Alt first, then Ctrl, then Shift.
Modifier ModifierOf(std::uint16_t modifiers) {
  if (modifiers & KMOD_LALT) return Modifier::Alt;  // right Alt is AltGr on many layouts
  if (modifiers & KMOD_CTRL) return Modifier::Ctrl;
  if (modifiers & KMOD_SHIFT) return Modifier::Shift;
  return Modifier::None;
}

std::optional<NamedKey> NamedKeyOf(SDL_Keycode key) {
  // SDL numbers F1 to F12 consecutively, so the offset carries over while NamedKey keeps the same
  // run: F3 becomes F1 + 2.
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_UP: return NamedKey::Up;
    case SDLK_DOWN: return NamedKey::Down;
    case SDLK_RIGHT: return NamedKey::Right;
    case SDLK_LEFT: return NamedKey::Left;
    case SDLK_HOME: return NamedKey::Home;
    case SDLK_END: return NamedKey::End;
    case SDLK_PAGEUP: return NamedKey::PageUp;
    case SDLK_PAGEDOWN: return NamedKey::PageDown;
    case SDLK_INSERT: return NamedKey::Insert;
    case SDLK_DELETE: return NamedKey::Delete;
    default: return std::nullopt;
  }
}

std::optional<KeyCode> ControlKeyOf(SDL_Keycode key, Modifier modifier) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return keys::kEnter;
    case SDLK_ESCAPE: return keys::kEscape;
    case SDLK_BACKSPACE: return keys::kBackspace;
    // Shift+Tab keeps the scan code 0x0F but has character 0, giving 0x0F00.
    case SDLK_TAB: return modifier == Modifier::Shift ? MakeKey(0x0F, 0) : keys::kTab;
    default: return std::nullopt;
  }
}

// Ctrl+letter is the control character with the letter's scan code, Alt+letter the scan code
// alone.
std::optional<KeyCode> LetterCombination(SDL_Keycode key, Modifier modifier) {
  if (key < SDLK_a || key > SDLK_z) return std::nullopt;
  const char letter = static_cast<char>(key);
  if (modifier == Modifier::Alt) return AltKeyForLetter(letter);
  // Ctrl+C gives 'c' - 'a' + 1 = 3, which with its scan code makes 0x2E03.
  if (modifier == Modifier::Ctrl) return KeyForCharacter(static_cast<std::uint8_t>(letter - 'a' + 1));
  return std::nullopt;
}

// One code point from the front of `utf8`; a broken sequence yields U+FFFD.
char32_t TakeCodePoint(std::string_view& utf8) {
  const auto lead = static_cast<unsigned char>(utf8.front());
  const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (utf8.size() < static_cast<std::size_t>(length) || (lead >= 0x80 && lead < 0xC0)) {
    utf8.remove_prefix(1);
    return 0xFFFD;
  }
  // The mask keeps the payload bits of the lead byte. For E2 82 AC it is 0x0F, leaving 2; the two
  // following bytes make that 0x82, then 0x20AC.
  char32_t value = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (int i = 1; i < length; ++i) value = value << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
  utf8.remove_prefix(static_cast<std::size_t>(length));
  return value;
}

}  // namespace

std::optional<KeyCode> KeyForKeyDown(SDL_Keycode key, std::uint16_t modifiers) {
  const Modifier modifier = ModifierOf(modifiers);
  if (std::optional<NamedKey> named = NamedKeyOf(key)) return CodeOf(*named, modifier);
  if (std::optional<KeyCode> control = ControlKeyOf(key, modifier)) return control;
  return LetterCombination(key, modifier);
}

// Right Alt is left out of the mask, as in ModifierOf, so characters typed with AltGr still count.
bool TextCounts(std::uint16_t modifiers) { return (modifiers & (KMOD_CTRL | KMOD_LALT)) == 0; }

// Codes are appended; what `keys` already holds stays, so a caller reusing the vector clears it
// first.
void KeysForText(std::string_view utf8, std::vector<KeyCode>& keys) {
  while (!utf8.empty()) {
    const char32_t glyph = TakeCodePoint(utf8);
    if (glyph < 0x80) {
      keys.push_back(KeyForCharacter(static_cast<std::uint8_t>(glyph)));
    } else if (std::optional<std::uint8_t> code = CodeForGlyph(glyph)) {
      keys.push_back(KeyForCharacter(*code));
    }
  }
}

}  // namespace platform::window
