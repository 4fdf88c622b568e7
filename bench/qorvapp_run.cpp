/*
 * Launches a program in a pseudo-terminal and steps qorvapp through its first screens by sending
 * keys and waiting for the result. Start, ToRoleMenu and ToFirstAnswer must succeed in that order,
 * as each types into the screen the one before waited for.
 */
#include "bench/qorvapp_run.h"

#include <filesystem>

namespace bench {

std::unique_ptr<e2e::PtyTerminal> StartInTerminal(const std::string& program, const std::string& folder) {
  e2e::LaunchOptions options;
  options.argv = {program};
  options.setEnvironment = {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}};
  options.workingDirectory = folder;
  std::string error;
  return e2e::PtyTerminal::Launch(options, error);
}

bool QorvAppRun::Start() {
  // A second Start on the same object would throw here, since copy refuses a file that already
  // exists.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(QORV_SOURCE_ROOT) / "kit"))
    std::filesystem::copy(entry.path(), folder_.path() / entry.path().filename());
  terminal_ = StartInTerminal(QORVAPP_BINARY, folder_.path().string());
  return terminal_ && terminal_->WaitFor([](const e2e::EmulatedTerminal& screen) {
    return screen.cursorVisible() && screen.cursorRow() == 25 && screen.cursorColumn() == 79;
  });
}

bool QorvAppRun::ToRoleMenu() {
  terminal_->Send("\r");
  return terminal_->WaitForText(18, "apply as artist");
}

// The Enter picks the role; the yes is sent only once its question shows.
bool QorvAppRun::ToFirstAnswer() {
  terminal_->Send("\r");
  if (!terminal_->WaitForText(9, "do art for QOrV eh?")) return false;
  terminal_->Send("yes\r");
  return terminal_->WaitForText(9, "What's yo' handle?");
}

}  // namespace bench
