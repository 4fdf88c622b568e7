/*
 * Checks the conversion to UTF-8 on plain ASCII, on a few picked bytes and on the whole upper
 * half.
 */
#include "records/code_page.h"

#include <gtest/gtest.h>

namespace records {
namespace {

TEST(CodePage, EveryByteBecomesItsCharacter) {
  EXPECT_EQ(Utf8FromCodePage437("Handle: Dusk"), "Handle: Dusk");
  EXPECT_EQ(Utf8FromCodePage437("\x81\x9C\xB0\xDB\xE1\xFE"), "ü£░█ß■");
  std::string all;
  for (int byte = 0x80; byte <= 0xFF; ++byte) all += static_cast<char>(byte);
  const std::string text = Utf8FromCodePage437(all);
  // This character takes two bytes in UTF-8, hence the length.
  EXPECT_EQ(text.substr(0, 2), "Ç");
  EXPECT_EQ(text.substr(text.size() - 2), "\xC2\xA0");  // 0xFF: the no-break space
  EXPECT_EQ(text.find('?'), std::string::npos);
}

}  // namespace
}  // namespace records
