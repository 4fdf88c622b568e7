/*
 * Starts an X server as a child process and looks at it from outside through command-line tools.
 * Start passes Xvfb a pipe and waits for the display number on it, so the returned object names a
 * display that already accepts clients; that object owns the process and ends it when destroyed.
 * Grab and FindWindow run ffmpeg and xdotool through Capture and judge success by the output.
 * CloseWindow finds the window the same way but sends its event through Xlib.
 */
#include "tests/support/window/virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

extern char** environ;

namespace platform::window {
namespace {

// Reads the display number Xvfb writes to the -displayfd pipe once it accepts clients.
std::string ReadDisplayNumber(int fd) {
  // Ends at the newline or at end of file, so a server that exits without writing gives an empty
  // string.
  std::string number;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') number += c;
  return number;
}

// Runs the command in a shell and returns its standard output. The exit status is dropped: a
// failed command shows as empty or short output, which the callers check for.
std::string Capture(const std::string& command) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  pclose(pipe);
  return out;
}

}  // namespace

std::optional<VirtualDisplay> VirtualDisplay::Start(int width, int height) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return std::nullopt;
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 3 in the child is the one named after -displayfd below.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // -noreset: a server whose last client leaves resets and meanwhile refuses the next one, and
  // the tests' own short connections (a window looked for, a screenshot) come and go while the
  // program under test connects; mlterm, refused, ends at once and says nothing.
  const char* argv[] = {"Xvfb",         "-displayfd", "3",   "-screen",  "0",
                        screen.c_str(), "-nolisten",  "tcp", "-noreset", nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Has to come before the read: with this end open here, a server that died would leave
  // ReadDisplayNumber waiting for ever.
  close(fds[1]);
  const std::string number = spawned == 0 ? ReadDisplayNumber(fds[0]) : "";
  close(fds[0]);
  if (number.empty()) {
    // The process started but named no display; it is ended and reaped here because no
    // VirtualDisplay will own it.
    if (spawned == 0) kill(pid, SIGTERM), waitpid(pid, nullptr, 0);
    return std::nullopt;
  }
  return VirtualDisplay(pid, ":" + number);
}

VirtualDisplay::VirtualDisplay(VirtualDisplay&& other) noexcept
    : pid_(other.pid_), name_(std::move(other.name_)) {
  // Leaves the moved-from object without a process, so its destructor does not end the server the
  // new one owns.
  other.pid_ = 0;
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Waiting reaps the child and means the server has gone by the time the destructor returns.
  waitpid(pid_, nullptr, 0);
}

std::optional<Screenshot> Grab(const std::string& display, int x, int y, int width, int height) {
  // The display and the corner form one input name: display ":5" with x 10 and y 20 gives
  // ":5+10,20".
  const std::string command = "ffmpeg -v error -f x11grab -draw_mouse 0 -video_size " +
                              std::to_string(width) + "x" + std::to_string(height) + " -i '" + display + "+" +
                              std::to_string(x) + "," + std::to_string(y) +
                              "' -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null";
  const std::string raw = Capture(command);
  const std::size_t count = static_cast<std::size_t>(width) * height;
  // rgb24 has three bytes a pixel, so a 2 by 2 picture must be exactly 12 bytes. Another size
  // means the grab failed.
  if (raw.size() != count * 3) return std::nullopt;
  Screenshot shot{width, height, std::vector<std::uint32_t>(count)};
  for (std::size_t i = 0; i < count; ++i) {
    const auto* rgb = reinterpret_cast<const unsigned char*>(raw.data() + 3 * i);
    // Bytes 0x12, 0x34, 0x56 become 0x00123456.
    shot.pixels[i] =
        static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 | rgb[2];
  }
  return shot;
}

std::optional<WindowGeometry> FindWindow(const std::string& display, const std::string& title) {
  // xdotool reads the name as a regular expression; the anchors keep a title that merely contains
  // this one from matching.
  const std::string out = Capture("DISPLAY='" + display + "' xdotool search --onlyvisible --name '^" + title +
                                  "$' getwindowgeometry --shell 2>/dev/null");
  std::map<std::string, int> fields;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // Each line has the form NAME=VALUE: "WIDTH=640" stores 640 under "WIDTH". Lines without an
    // equals sign are skipped.
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) fields[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
  }
  // Without a matching window there is no output and so no size.
  if (!fields.contains("WIDTH") || !fields.contains("HEIGHT")) return std::nullopt;
  return WindowGeometry{fields["X"], fields["Y"], fields["WIDTH"], fields["HEIGHT"]};
}

bool CloseWindow(const std::string& display, const std::string& title) {
  const std::string id =
      Capture("DISPLAY='" + display + "' xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
  // Parsing stops at the first line's end, so the first of several ids is taken. No output gives
  // 0, and then no connection is opened.
  const unsigned long window = std::strtoul(id.c_str(), nullptr, 10);
  Display* connection = window != 0 ? XOpenDisplay(display.c_str()) : nullptr;
  if (connection == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask, X delivers the event to the client that created the window. A true
  // result means the event was sent, not that the window has closed.
  const bool sent = XSendEvent(connection, window, False, NoEventMask, &event) != 0;
  // Closing the connection also flushes the request still waiting in Xlib's buffer.
  XCloseDisplay(connection);
  return sent;
}

}  // namespace platform::window
