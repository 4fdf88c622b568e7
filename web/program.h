// A session's program: qorvapp or fliview started in its folder on a new pseudo-terminal of
// 80×25, as the leader of a session of its own, with a fixed small environment and limits on
// processor time and file size. Nothing a visitor sends reaches its command line or its
// environment. The form gets a pipe of its own to report to the door (the record closed whole).
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace web {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

struct ProgramLimits {
  int cpuSeconds = 120;
  std::size_t fileBytes = 64 * 1024;
};

// The descriptor number under which the program gets the door's report pipe, and the
// environment entry that names it (qorvapp says there when its record is whole).
inline constexpr int kDoorFd = 4;

// Whether the program gets the report pipe: the viewer has nothing to report.
enum class Door { Open, None };

struct StartedProgram {
  pid_t pid = -1;
  int terminalFd = -1;  // the pseudo-terminal's master side, non-blocking
  int pidFd = -1;       // readable once the program has ended
  int reportFd = -1;    // the report pipe's reading end, non-blocking; -1 without a door
};

// Empty (pid -1) with `error` set when the terminal or the program cannot be started.
StartedProgram StartProgram(const std::string& appPath, const std::string& folder,
                            const ProgramLimits& limits, Door door, std::string& error);

// The program given (by --app or --viewer), else the one of that `name` beside this program's
// own binary, else on PATH; empty when none is found.
std::string FindProgram(const std::string& given, const std::string& selfPath, std::string_view name);

// Sets the pseudo-terminal's size (the program gets SIGWINCH).
void SetTerminalSize(int terminalFd, int columns, int rows);

}  // namespace web
