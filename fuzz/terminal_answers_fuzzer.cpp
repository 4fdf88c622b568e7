// Feeds the reader of the terminal's answers chunks of bytes: each chunk is a length (one byte)
// and that many bytes. Checks that no byte is made up (what goes on to the keyboard is never more
// than came), that the sizes said are within reason, and that what is held back for the rest of
// an answer stays short.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host/terminal/picture/terminal_answers.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckSize(platform::terminal::PixelSize size) {
  Check(size.width >= 0 && size.width <= (1 << 20) && size.height >= 0 && size.height <= (1 << 20));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::terminal::picture::AnswerReader reader;
  platform::terminal::picture::TerminalAnswers answers;
  std::string typed;
  std::size_t at = 0;
  while (at < size) {
    const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
    ++at;
    reader.Feed(std::string_view(reinterpret_cast<const char*>(data + at), length), answers, typed);
    at += length;
  }
  const std::string rest = reader.TakeRest();
  Check(typed.size() + rest.size() <= size);
  Check(rest.size() < 256);
  Check(answers.colorRegisters >= 0 && answers.colorRegisters <= (1 << 20));
  CheckSize(answers.sixelLimit);
  CheckSize(answers.cell);
  CheckSize(answers.textArea);
  return 0;
}
