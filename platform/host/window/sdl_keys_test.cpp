/*
 * Checks both input routes against literal PC codes, high byte scan code and low byte character,
 * and the modifier test that decides between them. No window or SDL start-up is involved, since
 * the functions take plain values.
 */
#include "platform/host/window/sdl_keys.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

namespace platform::window {
namespace {

struct KeyCase {
  SDL_Keycode key;
  std::uint16_t modifiers;
  std::optional<KeyCode> code;
};

// An expected nullopt means the key-down must stay silent: for `a` or `1` because the character
// arrives as text, for Shift because it has no code by itself.
TEST(KeyForKeyDown, PcCodesOfKeysWithoutCharacters) {
  const KeyCase cases[] = {
      // clang-format off
      {SDLK_RETURN, 0, keys::kEnter},          {SDLK_KP_ENTER, 0, keys::kEnter},
      {SDLK_ESCAPE, 0, keys::kEscape},         {SDLK_BACKSPACE, 0, keys::kBackspace},
      {SDLK_TAB, 0, keys::kTab},               {SDLK_TAB, KMOD_LSHIFT, 0x0F00},
      {SDLK_UP, 0, keys::kUp},                 {SDLK_LEFT, KMOD_RCTRL, keys::kCtrlLeft},
      {SDLK_F1, 0, keys::kF1},                 {SDLK_F1, KMOD_LSHIFT, keys::kShiftF1},
      {SDLK_F12, 0, keys::kF12},               {SDLK_DELETE, 0, keys::kDelete},
      {SDLK_a, KMOD_LCTRL, 0x1E01},            {SDLK_c, KMOD_LCTRL, 0x2E03},
      {SDLK_x, KMOD_LALT, 0x2D00},             {SDLK_a, 0, std::nullopt},
      {SDLK_a, KMOD_LSHIFT, std::nullopt},     {SDLK_1, 0, std::nullopt},
      // clang-format on
      {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    // All rows share this one line, so the key name and modifiers tell which row failed.
    EXPECT_EQ(KeyForKeyDown(c.key, c.modifiers), c.code) << SDL_GetKeyName(c.key) << " mod " << c.modifiers;
  }
}

TEST(KeysForText, CharactersThroughCodePage437) {
  std::vector<KeyCode> keys;
  KeysForText("aZ \xC3\xA9\xE2\x82\xAC\xE2\x96\x91", keys);  // a Z blank e-acute euro light-shade
  // Six characters give five codes, as the euro is dropped. The last two have scan code 0: e-acute
  // is 0x82 and the light shade 0xB0.
  EXPECT_EQ(keys, (std::vector<KeyCode>{0x1E61, 0x2C5A, 0x3920, 0x0082, 0x00B0}));
}

TEST(TextCounts, NotWithCtrlOrLeftAlt) {
  EXPECT_TRUE(TextCounts(0));
  EXPECT_TRUE(TextCounts(KMOD_LSHIFT));
  EXPECT_TRUE(TextCounts(KMOD_MODE));  // AltGr
  EXPECT_FALSE(TextCounts(KMOD_LCTRL));
  EXPECT_FALSE(TextCounts(KMOD_LALT));
}

}  // namespace
}  // namespace platform::window
