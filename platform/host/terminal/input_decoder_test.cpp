/*
 * Feeds raw terminal bytes to the input decoder and compares the keys and mouse states that come
 * out with what a PC would have given. Arrival times are passed in as plain numbers, so the
 * timeout tests need no waiting. The key table starts a fresh decoder for each row, while the
 * timeout and mouse tests keep one decoder across calls or reports, because half-read sequences
 * and held buttons live inside it.
 */
#include "platform/host/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::terminal {
namespace {

using std::chrono::milliseconds;

// Returns only what this one Feed finished. Expire is not called, so a trailing ESC or half a
// sequence stays in `decoder` and is missing from the result.
std::vector<InputEvent> Decode(InputDecoder& decoder, std::string_view bytes,
                               Nanoseconds now = Nanoseconds{0}) {
  std::vector<InputEvent> events;
  decoder.Feed(bytes, now, events);
  return events;
}

// Mouse events are skipped, so a comparison of keys alone does not notice a stray mouse report.
std::vector<KeyCode> KeysOf(const std::vector<InputEvent>& events) {
  std::vector<KeyCode> keys;
  for (const InputEvent& event : events) {
    if (const KeyEvent* key = std::get_if<KeyEvent>(&event)) keys.push_back(key->key);
  }
  return keys;
}

std::vector<KeyCode> KeysFor(std::string_view bytes) {
  InputDecoder decoder;
  return KeysOf(Decode(decoder, bytes));
}

// `bytes` is a std::string because a row may hold a NUL: the Ctrl+@ row passes its length, 2,
// since a plain literal would end at the first byte.
struct KeyCase {
  const char* name;
  std::string bytes;
  std::vector<KeyCode> keys;
};

class KeyTable : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, GivesThePcKeyCodes) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(KeysFor(c.bytes), c.keys) << c.name;
}

// Codes are written scan code first: 0x1E61 is scan code 1E with 'a' (61). Rows for dropped input
// mostly end in a plain letter, whose key proves that the decoder is ready for typing again. Such
// letters often stand in a literal of their own, because a hex escape takes in all hex digits
// after it: "\x1ba" would be one escape, not ESC and 'a'.
const KeyCase kKeyCases[] = {
    {"letters and digits", "aZ5 ", {0x1E61, 0x2C5A, 0x0635, 0x3920}},
    {"Enter as CR", "\r", {0x1C0D}},
    {"a lone LF is Ctrl+J", "\n", {0x240A}},
    {"CR LF is one Enter", "\r\n\r", {0x1C0D, 0x1C0D}},
    {"Backspace as DEL", "\x7f", {0x0E08}},
    {"Backspace as BS", "\b", {0x0E08}},
    {"Tab", "\t", {0x0F09}},
    {"Ctrl+A, Ctrl+C, Ctrl+Z", "\x01\x03\x1a", {0x1E01, 0x2E03, 0x2C1A}},
    {"Ctrl+@ and Ctrl+backslash", std::string("\0\x1c", 2), {0x0300, 0x2B1C}},
    {"arrows, CSI", "\x1b[A\x1b[B\x1b[C\x1b[D", {0x4800, 0x5000, 0x4D00, 0x4B00}},
    {"arrows, SS3", "\x1bOA\x1bOB\x1bOC\x1bOD", {0x4800, 0x5000, 0x4D00, 0x4B00}},
    {"Home and End, CSI and SS3", "\x1b[H\x1b[F\x1bOH\x1bOF", {0x4700, 0x4F00, 0x4700, 0x4F00}},
    {"Ctrl+Left and Ctrl+Right", "\x1b[1;5D\x1b[1;5C", {0x7300, 0x7400}},
    {"Ctrl+Home and Ctrl+End", "\x1b[1;5H\x1b[1;5F", {0x7700, 0x7500}},
    {"Shift+arrow is the arrow", "\x1b[1;2A", {0x4800}},
    {"Alt+arrow", "\x1b[1;3D", {0x9B00}},
    {"Ctrl+Alt prefers Alt", "\x1b[1;7D", {0x9B00}},
    {"tilde keys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {0x5200, 0x5300, 0x4900, 0x5100}},
    {"Home and End as 1~ 4~ 7~ 8~", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {0x4700, 0x4F00, 0x4700, 0x4F00}},
    {"Ctrl+Del with a modifier", "\x1b[3;5~", {0x9300}},
    {"F1-F4, SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
    {"F1-F5 as 11~-15~",
     "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
     {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00}},
    {"F6-F12",
     "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
     {0x4000, 0x4100, 0x4200, 0x4300, 0x4400, 0x8500, 0x8600}},
    {"Shift+F1, xterm", "\x1b[1;2P", {0x5400}},
    {"Shift+F5 and Shift+F12, xterm", "\x1b[15;2~\x1b[24;2~", {0x5800, 0x8800}},
    {"Ctrl+F1 and Alt+F10", "\x1b[1;5P\x1b[21;3~", {0x5E00, 0x7100}},
    {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00}},
    {"rxvt Shift+F3 and Shift+F10", "\x1b[25~\x1b[34~", {0x5600, 0x5D00}},
    {"rxvt Shift+F11 and Ctrl+Home", "\x1b[23$\x1b[7^", {0x8700, 0x7700}},
    {"rxvt Ctrl+arrows", "\x1bOd\x1bOc", {0x7300, 0x7400}},
    {"rxvt Shift+arrows", "\x1b[a", {0x4800}},
    {"keypad in application mode", "\x1bOp\x1bOy\x1bOM\x1bOk", {0x0B30, 0x0A39, 0x1C0D, 0x0D2B}},
    {"Shift+Tab", "\x1b[Z", {0x0F00}},
    {"Alt+letter",
     "\x1b"
     "a\x1bX",
     {0x1E00, 0x2D00}},
    {"ESC ESC is one Escape, then waits", "\x1b\x1b", {0x011B}},
    {"ESC then a digit is Escape and the digit",
     "\x1b"
     "1",
     {0x011B, 0x0231}},
    {"UTF-8 in code page 437", "\xc3\xa9\xe2\x96\x91\xe2\x98\xba", {0x0082, 0x00B0, 0x0001}},
    // clang-format off
    {"UTF-8 outside code page 437 is a key of its own", "\xe2\x82\xac" "a\xf0\x9f\x98\x80", {0xFF00, 0x1E61, 0xFF00}},
    {"invalid UTF-8 is dropped", "\xc3(\xff\x80" "b", {0x0A28, 0x3062}},
    {"overlong UTF-8 is dropped", "\xe0\x81\x81" "c", {0x2E63}},
    {"unknown sequences are dropped", "\x1b[99~\x1b[?1;2c\x1b[1;5X" "d", {0x2064}},
    {"focus reports are dropped", "\x1b[I\x1b[O" "e", {0x1265}},
    // clang-format on
    {"a control byte breaks a sequence off", "\x1b[1;\r", {0x1C0D}},
    {"an overlong sequence is dropped whole", "\x1b[" + std::string(100, '1') + "~f", {0x2166}},
    {"too many parameters are dropped",
     "\x1b[1;1;1;1;1;1;1;1;1;1A"
     "g",
     {0x2267}},
    {"huge numbers do not overflow", "\x1b[99999999999999999999;5C", {0x7400}},
    // What a terminal answers when asked what it shows is no key, however late it comes.
    {"answers of a sixel terminal are dropped",
     "\x1b[?63;1;2;4;6;9;15;16;17;18;21;22;28c\x1b[?1;0;256S\x1b[?2;0;1000;1000S\x1b[4;384;640t"
     "\x1b[6;16;8tq",
     {0x1071}},
    {"a kitty answer is dropped", "\x1b_Gi=31;OK\x1b\\a\x1b_Gi=31;ENOENT:no\x1b\\b", {0x1E61, 0x3062}},
    {"ESC _ and a key stay Escape, _ and the key", "\x1b_x", {0x011B, 0x0C5F, 0x2D78}},
    {"an ESC within an answer ends it and starts a key", "\x1b_Gi=1\x1b[A", {0x4800}},
};

// Tests are numbered by the row's position in the table, so the row's name appears only in the
// failure message.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, testing::ValuesIn(kKeyCases));

// The limit is inclusive: with ESC at 1000 ms, Expire does nothing at 1049 and gives Escape at
// 1050. Starting at 1000 instead of 0 shows that the deadline counts from the byte's arrival.
TEST(EscapeTimeout, ALoneEscapeIsDecidedAtFiftyMilliseconds) {
  InputDecoder decoder;
  EXPECT_TRUE(Decode(decoder, "\x1b", milliseconds(1000)).empty());
  EXPECT_EQ(decoder.Deadline(), Nanoseconds(milliseconds(1050)));
  std::vector<InputEvent> events;
  decoder.Expire(milliseconds(1049), events);
  EXPECT_TRUE(events.empty());
  decoder.Expire(milliseconds(1050), events);
  EXPECT_EQ(KeysOf(events), std::vector<KeyCode>{0x011B});
  EXPECT_FALSE(decoder.Deadline().has_value());
}

// The parameters read so far must survive between two Feed calls. The second part comes at 49 ms,
// the last millisecond before the timeout, and completes Ctrl+Left.
TEST(EscapeTimeout, ASequenceSplitAcrossReadsWithinTheTimeoutIsOneKey) {
  InputDecoder decoder;
  EXPECT_TRUE(Decode(decoder, "\x1b[1;", milliseconds(0)).empty());
  EXPECT_EQ(KeysOf(Decode(decoder, "5D", milliseconds(49))), std::vector<KeyCode>{0x7300});
}

// Expire is never called here, so Feed itself has to settle the overdue ESC before it takes the
// new bytes. Otherwise "[A" would complete an Up arrow instead of giving Escape, '[' and 'A'.
TEST(EscapeTimeout, BytesAfterTheTimeoutStartAfresh) {
  InputDecoder decoder;
  Decode(decoder, "\x1b", milliseconds(0));
  EXPECT_EQ(KeysOf(Decode(decoder, "[A", milliseconds(50))), (std::vector<KeyCode>{0x011B, 0x1A5B, 0x1E41}));
}

// ESC [ and ESC O are both the start of a sequence and what Alt+[ and Alt+O send. If nothing
// follows in time they become those keys, 0x1A00 and 0x1800, but once a parameter has arrived, as
// in ESC [ 1 2, the input can only be a broken sequence and gives nothing.
TEST(EscapeTimeout, AnUnfinishedSequenceIsDroppedButAltBracketAndAltOAreKeys) {
  struct Case {
    std::string bytes;
    std::vector<KeyCode> keys;
  };
  for (const Case& c : {Case{"\x1b[12", {}}, Case{"\x1b[", {0x1A00}}, Case{"\x1bO", {0x1800}}}) {
    InputDecoder decoder;
    Decode(decoder, c.bytes, milliseconds(0));
    std::vector<InputEvent> events;
    decoder.Expire(milliseconds(50), events);
    // The leading ESC is cut from the message so that it does not upset the terminal showing the
    // failure.
    EXPECT_EQ(KeysOf(events), c.keys) << c.bytes.substr(1);
    // A plain 'x' afterwards shows that nothing of the abandoned sequence is left in the decoder.
    EXPECT_EQ(KeysOf(Decode(decoder, "x", milliseconds(60))), std::vector<KeyCode>{0x2D78});
  }
}

TEST(Mouse, PressDragReleaseInMouseUnits) {
  InputDecoder decoder;
  // Reports count cells from 1 and the mouse driver counts 8 units per cell from 0, so column 31
  // becomes (31 - 1) * 8 = 240 and row 18 becomes 17 * 8 = 136. Adding 32 to the button number
  // marks a drag, and a final 'm' instead of 'M' a release.
  const std::vector<InputEvent> events = Decode(decoder, "\x1b[<0;31;18M\x1b[<32;40;20M\x1b[<0;40;20m");
  const std::vector<InputEvent> expected = {MouseEvent{1, 240, 136}, MouseEvent{1, 312, 152},
                                            MouseEvent{0, 312, 152}};
  EXPECT_EQ(events, expected);
}

// xterm numbers the buttons left 0, middle 1, right 2, while the PC's bits are left 1, right 2,
// middle 4. Pressing right, middle, left therefore gives 2, 2+4=6, 6+1=7, and releasing them in
// the same order gives 5, 1, 0.
TEST(Mouse, ButtonsMapToThePcBitsAndAreHeldTogether) {
  InputDecoder decoder;
  const std::vector<InputEvent> events =
      Decode(decoder, "\x1b[<2;1;1M\x1b[<1;1;1M\x1b[<0;1;1M\x1b[<2;1;1m\x1b[<1;1;1m\x1b[<0;1;1m");
  std::vector<int> buttons;
  // std::get throws if the event is a key, so a report taken for typing fails the test here.
  for (const InputEvent& event : events) buttons.push_back(std::get<MouseEvent>(event).buttons);
  EXPECT_EQ(buttons, (std::vector<int>{2, 6, 7, 5, 1, 0}));
}

TEST(Mouse, WheelAndExtraButtonsAreIgnored) {
  InputDecoder decoder;
  EXPECT_TRUE(Decode(decoder, "\x1b[<64;5;5M\x1b[<65;5;5M\x1b[<128;5;5M").empty());
}

// The far corner is cell 80 by 25, counted from 1: column 200 is held at 79 * 8 = 632 and row 60
// at 24 * 8 = 192. Column and row 0 are held at 0 instead of going negative.
TEST(Mouse, PositionsOutsideTheTextScreenAreHeldAtItsEdge) {
  InputDecoder decoder;
  const std::vector<InputEvent> events = Decode(decoder, "\x1b[<0;200;60M\x1b[<0;0;0m");
  const std::vector<InputEvent> expected = {MouseEvent{1, 632, 192}, MouseEvent{0, 0, 0}};
  EXPECT_EQ(events, expected);
}

TEST(Mouse, OlderReportsOfThreeBytes) {
  InputDecoder decoder;
  // Press left at column 31, row 18; drag to column 40, row 20; release (button 3).
  const std::vector<InputEvent> events = Decode(decoder, "\x1b[M ?2\x1b[M@H4\x1b[M#H4");
  // Each of the three bytes is its value plus 32: ' ' is button 0, '?' (63) column 31 and '2' (50)
  // row 18. '@' (64) gives 32, a drag with the left button. '#' gives 3, a release that names no
  // button, so the state drops to 0.
  const std::vector<InputEvent> expected = {MouseEvent{1, 240, 136}, MouseEvent{1, 312, 152},
                                            MouseEvent{0, 312, 152}};
  EXPECT_EQ(events, expected);
}

// Two parameters, four parameters and a colon as separator each spoil a report. The single event
// left is the 'a', so neither a mouse state nor the digits of the reports come through.
TEST(Mouse, MalformedReportsAreDroppedAndTypeNothing) {
  InputDecoder decoder;
  EXPECT_EQ(Decode(decoder,
                   "\x1b[<0;31M\x1b[<0;1;2;3M\x1b[<0:1;2;3M"
                   "a"),
            std::vector<InputEvent>{KeyEvent{0x1E61}});
}

}  // namespace
}  // namespace platform::terminal
