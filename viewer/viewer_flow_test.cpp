/*
 * Runs the whole viewer on a simulated machine and compares what a user would meet: the video
 * mode, the picture, the terminal's bytes and the exit status. The fixture writes a short intro
 * and a looping file, the test scripts keys and waits on the host, and Run carries the viewer
 * until it exits or the script has nothing left to give it. Stopping a run at a read is how the
 * pause and the prompt are examined. The last test leaves the sequence out and calls ReadName
 * directly on redirected input.
 */
#include "viewer/viewer_flow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/host/display/terminal_console.h"
#include "platform/host/scripted/scripted_host.h"
#include "platform/vga/font8x8.h"
#include "tests/support/scratch_folder.h"
#include "tools/fliwriter/fli_writer.h"

namespace viewer {
namespace {

using namespace std::chrono_literals;
using fliwriter::Image;

// The terminal and the redirected streams as strings.
class StringPorts final : public platform::dos::Redirection {
 public:
  // Takes redirected output only; the terminal's bytes come through the console's callback in
  // ViewerIo.
  void Write(std::string_view bytes) override { output += bytes; }
  std::optional<char> ReadByte() override {
    // No value stands for the end of input, and is given again on each later call.
    if (inputAt == input.size()) return std::nullopt;
    return input[inputAt++];
  }
  std::string terminal, output, input;
  std::size_t inputAt = 0;
};

// fliview's standard input and output as its entry builds them, on the ports above.
struct ViewerIo {
  // Members are built in the order they are declared: the ports come first because the console's
  // callback writes to them and the standard streams take both. The callback holds `this`, so an
  // object must stay where it was built. The last argument limits a line to 255 bytes, the name
  // buffer without its zero.
  ViewerIo(platform::Machine& machine, platform::Host& host, platform::dos::StandardStreams streams)
      : console(machine, host, [this](std::string_view bytes) { ports.terminal += bytes; }),
        io(machine, host, console, ports, streams, kNameBufferBytes - 1) {}
  StringPorts ports;
  platform::display::TerminalConsole console;
  platform::dos::StandardIo io;
};

// Each pixel is seed plus frame number plus row, so frames differ from one another and a picture
// can be matched to one of them. With seed 1, frame 2 starts at 3 in its top row; sums past 255
// wrap to a byte. The palette's second component is the frame number, which tells whose colours
// are loaded.
std::vector<Image> Frames(int count, std::uint8_t seed) {
  std::vector<Image> frames(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    for (int p = 0; p < fliwriter::kPixels; ++p)
      frames[i].pixels[p] = static_cast<std::uint8_t>(seed + i + p / 320);
    for (int c = 0; c < 256; ++c)
      frames[i].palette[c] = {static_cast<std::uint8_t>(c & 63), static_cast<std::uint8_t>(i), 5};
  }
  return frames;
}

// A function of its own returning void, as ASSERT_TRUE requires; a failure leaves this function
// but not the test that called it.
void WriteBytes(const std::string& name, const fliwriter::Bytes& bytes) {
  ASSERT_TRUE(fliwriter::WriteFile(name, bytes)) << name;
}

// The terminal receives a carriage return before each line feed, whereas redirected output keeps
// the bare line feed the viewer writes.
constexpr std::string_view kBanner =
    "Dravok ZuN '95\r\n------------------\r\n Current Directory holds:(*.FLI)\r\n";
constexpr std::string_view kPrompt = "\r\n\r\nEnter a filename to view:";

// One run of the viewer in a folder of its own, on the scripted host with a simulated clock.
class ViewerFlowTest : public ::testing::Test {
 protected:
  ViewerFlowTest() : ViewerFlowTest(platform::dos::StandardStreams{}) {}
  explicit ViewerFlowTest(platform::dos::StandardStreams streams) : viewerIo_{machine_, host_, streams} {}

  void SetUp() override {
    // Mode 13h can be set by default; a test for a machine without it turns this off before Run.
    machine_.vga.SetGraphicsAvailable(true);
    WriteBytes("play.dat", fliwriter::EncodeAnimation(intro_, 1));
    WriteBytes("loop.fli", fliwriter::EncodeAnimation(Frames(4, 100), 2));
  }

  // RunViewer does not return, so RunUntilExit gives back the exit status, or kScriptExhausted
  // when the viewer still waits for input after the script has run out.
  std::optional<int> Run() {
    return platform::RunUntilExit([this] { RunViewer(state_); });
  }
  bool Shows(int row, int column, std::uint8_t code) const {
    for (int line = 0; line < platform::kGlyphSize; ++line) {
      for (int x = 0; x < platform::kGlyphSize; ++x) {
        const bool ink = platform::kFont8x8[code * platform::kGlyphSize + line] & (0x80 >> x);
        const std::uint8_t pixel = machine_.vga.picture()[(row * 8 + line) * 320 + column * 8 + x];
        if (pixel != (ink ? 7 : 0)) return false;
      }
    }
    return true;
  }

  // The order of these members matters: the folder comes first and so outlives the rest, and the
  // host, engine, viewer streams and state each refer to members declared above them.
  test_support::ScratchFolder folder_{test_support::WorkIn::Folder};
  std::vector<Image> intro_ = Frames(3, 1);
  platform::Machine machine_;
  platform::ScriptedHost host_{machine_};
  platform::dos::FileServices files_;
  Engine engine_{machine_, host_, files_};
  ViewerIo viewerIo_;
  StringPorts& ports_ = viewerIo_.ports;
  ViewerState state_{engine_, viewerIo_.io, {}};
  std::ostringstream err_;  // standard error
};

TEST_F(ViewerFlowTest, IntroThenTheChosenFileUntilAKey) {
  // The first Enter ends the pause and the second line names the file. The key comes two simulated
  // seconds later, since playback loops until there is one.
  host_.Type("\r").Type("loop.fli\r").After(2s).Press(platform::KeyForCharacter('q'));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(machine_.vga.mode(), platform::kTextMode);
  const std::string& out = ports_.terminal;
  ASSERT_TRUE(out.starts_with(kBanner)) << out;
  // The listing pads the name to eight columns and adds a blank before the extension, hence five
  // blanks after "loop".
  EXPECT_NE(out.find("loop     fli"), std::string::npos) << out;
  // After the echo of the name nothing is written: the file played and the key stopped it.
  EXPECT_TRUE(out.ends_with(std::string(kPrompt) + "loop.fli\r\n")) << out;
  EXPECT_TRUE(machine_.keyboard.Empty()) << "the key that stopped playback is consumed";
  EXPECT_EQ(state_.status, FliOk);
  EXPECT_EQ(NameOf(state_), "loop.fli");
}

TEST_F(ViewerFlowTest, PauseKeepsTheIntrosLastFrameInModeThirteen) {
  EXPECT_EQ(Run(), platform::kScriptExhausted);  // still waiting for the line
  EXPECT_EQ(machine_.vga.mode(), platform::kGraphicsMode);
  EXPECT_TRUE(machine_.vga.picture() == intro_.back().pixels);
  // Colour 9 of the intro's last frame, number 2, by the formula in Frames.
  EXPECT_EQ(machine_.vga.dac.colors()[9], (platform::DacColor{9, 2, 5}));
  EXPECT_EQ(ports_.terminal, "");
}

TEST_F(ViewerFlowTest, TypedDuringTheIntroEndsThePauseAndEchoesIntoThePicture) {
  // The line is already waiting when the pause begins. It is echoed in mode 13h, into the picture,
  // and the second read never gets a line, so the buffer still holds "ok".
  host_.TypeAhead("ok\r");
  EXPECT_EQ(Run(), platform::kScriptExhausted);  // now at the prompt
  EXPECT_TRUE(ports_.terminal.ends_with(kPrompt));
  EXPECT_EQ(NameOf(state_), "ok");
}

TEST_F(ViewerFlowTest, MissingIntroIsSaidOnTheGraphicsScreenBeforeThePause) {
  std::filesystem::remove("play.dat");
  EXPECT_EQ(Run(), platform::kScriptExhausted);
  EXPECT_EQ(machine_.vga.mode(), platform::kGraphicsMode);
  const std::string message = "Hey!!! You deleted the .DAT file.";
  // The 33 characters fit in one row of 40 cells, so the column is simply the index.
  for (std::size_t i = 0; i < message.size(); ++i) {
    EXPECT_TRUE(Shows(0, static_cast<int>(i), static_cast<std::uint8_t>(message[i]))) << "column " << i;
  }
  // The line feed after the message moved the cursor down one row.
  EXPECT_EQ(viewerIo_.console.teletype().row, 1);
  EXPECT_EQ(ports_.terminal, "") << "the banner waits for the line";
}

TEST_F(ViewerFlowTest, IntroOfTheWrongTypeIsSilent) {
  // 200 bytes are more than the 128 of a header, so the file is refused for what it holds and not
  // for its length.
  WriteBytes("play.dat", fliwriter::Bytes(200, 'x'));
  EXPECT_EQ(Run(), platform::kScriptExhausted);
  EXPECT_EQ(state_.status, FliErrWrongType);
  EXPECT_EQ(machine_.vga.mode(), platform::kGraphicsMode);
  EXPECT_TRUE(machine_.vga.picture() == fliwriter::Pixels{});
  // Both at 0 means that not one character was written.
  EXPECT_EQ(viewerIo_.console.teletype().row + viewerIo_.console.teletype().column, 0);
}

TEST_F(ViewerFlowTest, IntroCutShortIsSilent) {
  fliwriter::Bytes cut = fliwriter::EncodeAnimation(intro_, 1);
  // The first record starts at 128 with its size, low byte first; adding the size gives the start
  // of the second. The three low bytes are enough for a size below 16 MiB.
  const std::size_t secondFrame = 128 + (cut[128] | cut[129] << 8 | cut[130] << 16);
  // Leaves the second record its 16 header bytes and 84 of its body, so the cut falls within the
  // body.
  cut.resize(secondFrame + 100);
  WriteBytes("play.dat", cut);
  EXPECT_EQ(Run(), platform::kScriptExhausted);
  EXPECT_EQ(state_.status, FliErrTruncated);
  EXPECT_TRUE(machine_.vga.picture() == intro_[0].pixels) << "the one frame shown stays";
  EXPECT_EQ(viewerIo_.console.teletype().row + viewerIo_.console.teletype().column, 0);
}

TEST_F(ViewerFlowTest, EmptyNameIsAFileThatDoesNotExist) {
  // The first Enter ends the pause, the second gives an empty name. The exit status is 0 even
  // though the file failed: this sequence tells a failure only in words.
  host_.Type("\r\r");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(machine_.vga.mode(), platform::kTextMode);
  EXPECT_TRUE(ports_.terminal.ends_with(std::string(kPrompt) +
                                        "\r\n ---=:ERROR:=---\r\nFile specified dosen't exist\r\n"))
      << ports_.terminal;
}

// The DOS program kept 19 characters, enough for 8.3 names; a listed Linux name of 24 plays.
TEST_F(ViewerFlowTest, ANameLongerThanNineteenCharactersIsUsedWhole) {
  const std::string name = "my_cool_animation_24.fli";
  WriteBytes(name, fliwriter::EncodeAnimation(Frames(2, 7), 1));
  host_.Type("\r").Type(name + "\r").After(1s).Press(platform::KeyForCharacter(' '));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(NameOf(state_), name);
  EXPECT_EQ(state_.status, FliOk);
  EXPECT_TRUE(ports_.terminal.ends_with(name + "\r\n")) << "every typed character is echoed";
}

TEST_F(ViewerFlowTest, WithoutVgaTheIntroIsSkippedAndTheRunEndsAfterTheName) {
  machine_.vga.SetGraphicsAvailable(false);
  host_.Type("\r").Type("loop.fli\r");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(machine_.vga.mode(), platform::kTextMode);
  // Three sets are asked for: 13h for the intro, the saved mode, and 13h for the file. Both sets
  // of 13h are refused and do not count.
  EXPECT_EQ(machine_.vga.modeVersion(), 1u) << "only the set of the saved mode took";
  // Text mode is still on during the pause, so its Enter is echoed to the terminal and not into a
  // picture.
  EXPECT_TRUE(ports_.terminal.starts_with("\r\n" + std::string(kBanner))) << "the pause's Enter echoed first";
  EXPECT_TRUE(ports_.terminal.ends_with("loop.fli\r\nYou don't have a vga/mcga display\r\n"))
      << ports_.terminal;
}

TEST_F(ViewerFlowTest, KeyWaitingBeforePlaybackStopsItAtOnce) {
  // The name's Enter and a blank typed ahead: the blank is waiting when playback starts.
  host_.Type("\r").TypeAhead("loop.fli\r ");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(state_.status, FliOk);
  EXPECT_TRUE(machine_.keyboard.Empty());
  // The intro's last frame is gone too, since the modes were set again after the pause.
  EXPECT_TRUE(machine_.vga.picture() == fliwriter::Pixels{}) << "nothing was shown";
}

// Both of fliview's streams redirected.
struct RedirectedViewerFlowTest : ViewerFlowTest {
  // The streams must be chosen at construction, because ViewerIo hands them to its standard
  // streams when it is built.
  RedirectedViewerFlowTest() : ViewerFlowTest({.inputRedirected = true, .outputRedirected = true}) {}
};

TEST_F(RedirectedViewerFlowTest, EndOfRedirectedInputAtTheSecondReadKeepsTheFirstLine) {
  // The pause consumes the only line. The second read meets the end of input and leaves the buffer
  // alone, so the line meant for the pause becomes the file name.
  ports_.input = "loop.fli\n";
  // Playback watches the keyboard and not the redirected input, so a key press is still needed to
  // stop it.
  host_.After(1s).Press(platform::KeyForCharacter('q'));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(NameOf(state_), "loop.fli");
  EXPECT_EQ(state_.status, FliOk);
  EXPECT_TRUE(
      ports_.output.starts_with("Dravok ZuN '95\n------------------\n Current Directory holds:(*.FLI)\n"));
  EXPECT_TRUE(ports_.output.ends_with("\n\nEnter a filename to view:")) << ports_.output;
  EXPECT_EQ(ports_.terminal, "") << "redirected input is not echoed";
}

TEST_F(ViewerFlowTest, AFileNameInTheListingCannotSendEscapeSequencesToTheTerminal) {
  // The name holds a cursor position request and a window title sequence, which a terminal would
  // act on if the bytes reached it raw. Byte 0x1b must come out as a left arrow and 0x07 as a
  // bullet.
  WriteBytes("x\x1b[6n\x1b]0;t\x07.fli", fliwriter::EncodeAnimation(Frames(2, 7), 1));
  host_.Type("\r");
  EXPECT_EQ(Run(), platform::kScriptExhausted);  // at the prompt
  EXPECT_EQ(ports_.terminal.find('\x1b'), std::string::npos) << ports_.terminal;
  EXPECT_NE(ports_.terminal.find("x\u2190[6n\u2190]0;t\u2022.fli"), std::string::npos)
      << "every control code in a name shows as its glyph";
}

// fliview FILE...: mode 13h stays set across the files, a failure is told in the text mode
// between them and named on standard error, and the run ends with status 1; without mode 13h
// nothing plays, and a file that is not an animation is named all the same.
TEST_F(ViewerFlowTest, FilesGivenPlayInTurnAndAFailureMakesTheStatusOne) {
  const auto runFiles = [this](const std::vector<GivenFile>& files) {
    return platform::RunUntilExit([&] { RunFiles(state_, files, err_); });
  };
  // Two keys for three files: the missing one fails on opening and waits for none.
  host_.After(1s).Press(platform::KeyForCharacter('q')).After(1s).Press(platform::KeyForCharacter('q'));
  EXPECT_EQ(runFiles({{"loop.fli", "loop.fli"}, {"NOTHERE.FLI", "nothere.fli"}, {"loop.fli", "loop.fli"}}),
            1);
  EXPECT_EQ(ports_.terminal, " ---=:ERROR:=---\r\nFile specified dosen't exist\r\n");
  EXPECT_EQ(err_.str(), "fliview: nothere.fli: File specified dosen't exist\n") << "the name as given";
  EXPECT_EQ(machine_.vga.mode(), platform::kTextMode);
  // A file that follows a success causes no set of its own; here the failure in the middle
  // accounts for two of the four.
  EXPECT_EQ(machine_.vga.modeVersion(), 4u) << "13h, the text mode for the failure, 13h, the text mode";
  EXPECT_TRUE(machine_.keyboard.Empty()) << "each file took its key";

  host_.After(1s).Press(platform::KeyForCharacter('q'));
  err_.str("");
  // The same state serves a second run, and the status is 0 again because the record of a failure
  // belongs to one call of RunFiles.
  EXPECT_EQ(runFiles({{"loop.fli", "loop.fli"}}), 0);
  EXPECT_EQ(err_.str(), "");

  machine_.vga.SetGraphicsAvailable(false);
  ports_.terminal.clear();
  WriteBytes("text.fli", fliwriter::Bytes(200, 'x'));
  // loop.fli opens as an animation and is not named although it could not play; the status is 1
  // for want of mode 13h alone.
  EXPECT_EQ(runFiles({{"loop.fli", "loop.fli"}, {"nothere.fli", "nothere.fli"}, {"text.fli", "text.fli"}}),
            1);
  EXPECT_EQ(ports_.terminal, "You don't have a vga/mcga display\r\n");
  EXPECT_EQ(
      err_.str(),
      "fliview: nothere.fli: File specified dosen't exist\nfliview: text.fli: File is not the right type\n");
}

struct LineCase {
  const char* input;
  std::vector<std::string> names;  // the buffer after each read
};

// Linux names run to 255 bytes where the DOS program kept 19, so a listed name of 24
// characters plays; what a line holds beyond 255 bytes is dropped as it is read.
TEST(ReadName, WholeLinesUpTo255BytesAndTheEndOfInput) {
  const std::string longest(255, 'n');
  // The 10,000 bytes past the limit must be dropped up to the line's end, or the second read would
  // return a run of x instead of "next".
  const std::string tooLong = longest + std::string(10000, 'x') + "\r\nnext\n";
  // A read past the last line repeats the name before it. Text without a closing line feed still
  // counts as a line, a carriage return is dropped before a line feed but kept inside a line, and
  // an empty line gives an empty name.
  const LineCase cases[] = {
      {"first\nsecond\n", {"first", "second", "second"}},
      {"", {"", ""}},
      {"partial", {"partial", "partial"}},
      {"my_cool_animation_24.fli\nnext\n", {"my_cool_animation_24.fli", "next"}},
      {tooLong.c_str(), {longest, "next"}},
      {"dos\r\nends\r\n", {"dos", "ends"}},
      {"in\rside\n", {"in\rside"}},
      {"\nafter\n", {"", "after"}},
  };
  for (const LineCase& c : cases) {
    // Each case starts with a new machine and state, so the buffer is empty and no name carries
    // over from the case before.
    platform::Machine machine;
    platform::ScriptedHost host(machine);
    platform::dos::FileServices files;
    Engine engine(machine, host, files);
    ViewerIo viewerIo(machine, host, {.inputRedirected = true});
    viewerIo.ports.input = c.input;
    ViewerState state{engine, viewerIo.io, {}};
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      ReadName(state);
      EXPECT_EQ(NameOf(state), c.names[i]) << "input \"" << c.input << "\" read " << i + 1;
    }
  }
}

}  // namespace
}  // namespace viewer
