// fliview's standard input and output: any bytes as redirected input lines, as keys typed at
// the console (echoed on the terminal, or into the picture by the 8x8 teletype in mode 13h),
// and as text written in mode 13h. The name buffer always ends in its zero within 20 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/host/display/terminal_console.h"
#include "platform/host/scripted/scripted_host.h"
#include "viewer/viewer_flow.h"

namespace {

class NullPorts final : public platform::dos::Redirection {
 public:
  explicit NullPorts(std::string input) : input_(std::move(input)) {}
  void Write(std::string_view) override {}
  std::optional<char> ReadByte() override {
    if (at_ == input_.size()) return std::nullopt;
    return input_[at_++];
  }

 private:
  std::string input_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  platform::Machine machine;
  machine.vga.SetGraphicsAvailable(true);
  if (data[0] & 1) machine.vga.SetMode(platform::kGraphicsMode);
  platform::ScriptedHost host(machine);
  platform::dos::FileServices files;
  viewer::Engine engine(machine, host, files);
  NullPorts ports(bytes);
  const bool redirected = (data[0] & 2) != 0;
  platform::display::TerminalConsole console(machine, host, [](std::string_view) {});
  platform::dos::StandardIo io(machine, host, console, ports, {.inputRedirected = redirected});
  viewer::ViewerState state{engine, io, {}};
  host.SetExhaustedLimit(std::chrono::milliseconds(1));
  if (!redirected) host.TypeAhead(bytes);
  platform::RunUntilExit([&] {
    for (std::size_t read = 0; read <= bytes.size(); ++read) viewer::ReadName(state);
  });
  if (state.nameBuffer.back() != '\0' || viewer::NameOf(state).size() >= viewer::kNameBufferBytes)
    std::abort();
  io.WriteText(bytes);
  return 0;
}
