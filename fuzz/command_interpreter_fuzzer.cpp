// The built-in command interpreter as EXEC starts it: any program name, any command line ("/C"
// or empty for the interactive prompt) and any lines typed at that prompt, in a folder that
// holds the kit's screens, a file with DOS's end-of-file mark, an empty file and a folder.
// Every command and its arguments are parsed; type, dir and echo write to an output that ends
// the run once it has taken a megabyte (a name that is an endless device). Every file opened
// is closed again.
//
// The input: lines split at line feeds. The first is the program name, the second the command
// line, the rest are read at the prompt; a line that begins with Ctrl+C is a break.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "platform/dos/command_interpreter.h"
#include "platform/dos/files.h"

namespace {

constexpr std::size_t kOutputLimit = 1 << 20;

struct OutputFull {};

class FuzzIo final : public platform::dos::ConsoleIo {
 public:
  explicit FuzzIo(std::vector<std::string_view> lines) : lines_(std::move(lines)) {}
  void Write(std::string_view bytes) override {
    written_ += bytes.size();
    if (written_ > kOutputLimit) throw OutputFull{};
  }
  void WriteGlyphs(std::string_view codes) override { Write(codes); }
  platform::dos::LineRead ReadLine(std::string& line) override {
    if (next_ == lines_.size()) return platform::dos::LineRead::End;
    const std::string_view read = lines_[next_++];
    if (read.starts_with('\x03')) return platform::dos::LineRead::Break;
    line = read;
    return platform::dos::LineRead::Line;
  }
  void Clear() override {}
  std::string_view LineEnd() const override { return "\r\n"; }

 private:
  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;
  std::size_t written_ = 0;
};

std::vector<std::string_view> Lines(std::string_view input) {
  std::vector<std::string_view> lines;
  for (;;) {
    const auto end = input.find('\n');
    lines.push_back(input.substr(0, end));
    if (end == std::string_view::npos) return lines;
    input.remove_prefix(end + 1);
  }
}

// Files of the interpreter's own besides the kit, in the scratch folder.
void MakeFolder() {
  fuzz::WriteFile("CTRLZ.TXT", std::string("before") + '\x1A' + "after");
  fuzz::WriteFile("empty", "");
  std::filesystem::create_directory("SUB");
  fuzz::WriteFile("SUB/NOTE.TXT", "in the folder\r\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::ScratchVisit visit(true);
  [[maybe_unused]] static const bool made = (MakeFolder(), true);
  std::vector<std::string_view> lines = Lines(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string_view program = lines.front();
  const std::string_view commandLine = lines.size() > 1 ? lines[1] : std::string_view{};
  lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(lines.size(), 2));
  FuzzIo io(std::move(lines));
  platform::dos::FileServices files;
  try {
    const platform::dos::ExecResult result = platform::dos::ExecInterpreter(program, commandLine, io, files);
    if ((result == platform::dos::ExecResult::Ran) != platform::dos::IsBuiltInInterpreter(program))
      std::abort();
    if (files.OpenCount() != 0) std::abort();  // every way out of type closes its file
  } catch (const OutputFull&) {                // an endless name such as /dev/zero, ended as a user would
  }
  return 0;
}
