/*
 * Compares computed key codes with literal values and with the constants of the header, so that
 * tables and constants are held to each other. The first two tests run through lists of inputs and
 * expected codes. The last one counts up from F1 and Shift+F1 instead, which reaches the function
 * keys the lists leave out.
 */
#include "platform/text/pc_keys.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(KeyForCharacter, ScanCodeOfTheUsKeyWithTheCharacter) {
  struct Case {
    std::uint8_t character;
    KeyCode code;
  };
  // The cases take each path of KeyForCharacter. 'a' and 'A' share scan code 0x1E and differ only
  // in the low byte; 0x7F, 0x82 and 0x1C fall through to the end and get scan code 0.
  for (const Case& c : {
           Case{'a', 0x1E61},
           Case{'A', 0x1E41},
           Case{'!', 0x0221},
           Case{' ', 0x3920},
           Case{'/', 0x352F},
           Case{'~', 0x297E},
           Case{0x01, 0x1E01},  // Ctrl+A
           Case{0x1A, 0x2C1A},  // Ctrl+Z
           Case{0x0D, keys::kEnter},
           Case{0x1B, keys::kEscape},
           Case{0x08, keys::kBackspace},
           Case{0x09, keys::kTab},
           Case{0x7F, 0x007F},
           Case{0x82, 0x0082},
           Case{0x1C, 0x001C},
       }) {
    // Widened to int for the message, since a stream prints a uint8_t as a character.
    EXPECT_EQ(KeyForCharacter(c.character), c.code) << int{c.character};
  }
  // Upper and lower case are the same key, 0x2D, and the character byte is 0 for both.
  EXPECT_EQ(AltKeyForLetter('x'), 0x2D00);
  EXPECT_EQ(AltKeyForLetter('X'), 0x2D00);
}

TEST(CodeOf, EachModifierGivesTheKeysOwnCode) {
  struct Case {
    NamedKey key;
    Modifier modifier;
    KeyCode code;
  };
  for (const Case& c : {
           Case{NamedKey::Up, Modifier::None, keys::kUp},
           Case{NamedKey::Up, Modifier::Shift, keys::kUp},  // the grey keys ignore Shift
           Case{NamedKey::Up, Modifier::Ctrl, 0x8D00},
           Case{NamedKey::Up, Modifier::Alt, 0x9800},
           Case{NamedKey::Left, Modifier::Ctrl, keys::kCtrlLeft},
           Case{NamedKey::Right, Modifier::Ctrl, keys::kCtrlRight},
           Case{NamedKey::Home, Modifier::Ctrl, keys::kCtrlHome},
           Case{NamedKey::End, Modifier::Ctrl, keys::kCtrlEnd},
           Case{NamedKey::PageDown, Modifier::None, keys::kPageDown},
           Case{NamedKey::Delete, Modifier::Alt, 0xA300},
           Case{NamedKey::F1, Modifier::None, keys::kF1},
           Case{NamedKey::F1, Modifier::Shift, keys::kShiftF1},
           Case{NamedKey::F10, Modifier::None, 0x4400},
           Case{NamedKey::F10, Modifier::Shift, 0x5D00},
           Case{NamedKey::F10, Modifier::Alt, 0x7100},
           Case{NamedKey::F11, Modifier::None, keys::kF11},
           Case{NamedKey::F11, Modifier::Shift, keys::kShiftF11},
           Case{NamedKey::F12, Modifier::None, keys::kF12},
           Case{NamedKey::F12, Modifier::Shift, keys::kShiftF12},
           Case{NamedKey::F12, Modifier::Ctrl, 0x8A00},
       }) {
    // The enums are scoped and do not convert by themselves, so the message prints them as
    // numbers.
    EXPECT_EQ(CodeOf(c.key, c.modifier), c.code)
        << static_cast<int>(c.key) << " with modifier " << static_cast<int>(c.modifier);
  }
}

TEST(CodeOf, FunctionKeysOneToTenAreConsecutiveScanCodes) {
  // Ends at F10 because the run breaks there: F11 has scan code 0x85, not 0x3B + 10 = 0x45.
  for (int n = 0; n < 10; ++n) {
    // Works only while F1 to F10 follow one another in NamedKey; n = 9 gives F10.
    const auto key = static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + n);
    EXPECT_EQ(ScanOf(CodeOf(key, Modifier::None)), ScanOf(keys::kF1) + n) << "F" << n + 1;
    // For n = 9 this is 0x54 + 9 = 0x5D.
    EXPECT_EQ(ScanOf(CodeOf(key, Modifier::Shift)), ScanOf(keys::kShiftF1) + n) << "Shift+F" << n + 1;
    EXPECT_EQ(CharacterOf(CodeOf(key, Modifier::Ctrl)), 0) << "Ctrl+F" << n + 1;
  }
}

}  // namespace
}  // namespace platform
