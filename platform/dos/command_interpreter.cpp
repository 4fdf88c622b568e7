/*
 * Runs a small set of DOS commands against a console and a file service that the caller supplies.
 * ExecInterpreter first checks the program name, then builds a Session that lasts for that one
 * call, so ECHO starts on each time. A /C line goes once through RunCommandLine; otherwise
 * RunInteractive prompts and feeds it lines until exit or the end of input. Each handler takes the
 * text after the verb with its leading blank still attached and reports errors as console lines,
 * so a failed command still counts as Ran.
 */
#include "platform/dos/command_interpreter.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "platform/dos/dir_listing.h"

extern char** environ;

namespace platform::dos {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr char kCtrlZ = 0x1A;
constexpr std::size_t kTypeChunk = 4096;

struct Session {
  ConsoleIo& io;
  FileServices& files;
  bool echo = true;
  bool exitRequested = false;
  // A line of the interpreter's own.
  void WriteLine(std::string_view text) const { io.Write(std::string(text) + std::string(io.LineEnd())); }
};

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string_view TrimmedLeft(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// On blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
std::string_view Trimmed(std::string_view text) {
  text = TrimmedLeft(text);
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

// The first word of `text` and what follows it (from its separating blank on).
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text) {
  // Text that begins with a blank gives an empty word, so callers trim the left side first. "echo
  // hi" splits into "echo" and "  hi".
  const auto end = std::min(text.find_first_of(kBlanks), text.size());
  return {text.substr(0, end), text.substr(end)};
}

// The error_code overload does not throw; if the current directory cannot be read, for instance
// because it was removed, the root stands in.
std::string CurrentDirectory() {
  std::error_code error;
  const auto path = std::filesystem::current_path(error);
  return error ? std::string("/") : path.string();
}

// Copies the file to the console chunk by chunk until Ctrl+Z, a read error or a short read. The
// bytes that came with an error are written before the message. A file of exactly 8192 bytes takes
// a third read, of 0 bytes, to end the loop.
void TypeFile(Session& session, FileHandle handle, std::string_view name) {
  std::array<std::uint8_t, kTypeChunk> buffer;
  for (;;) {
    const TransferResult got = session.files.Read(handle, buffer);
    const std::string_view chunk(reinterpret_cast<const char*>(buffer.data()), got.bytes);
    const auto end = chunk.find(kCtrlZ);  // DOS's end of a text file
    session.io.Write(chunk.substr(0, end));
    if (got.error != DosError::None)
      return session.WriteLine(std::string(session.io.LineEnd()) + "Read fault - " + std::string(name));
    if (end != std::string_view::npos || got.bytes < buffer.size()) return;
  }
}

void Type(Session& session, std::string_view arguments) {
  const auto [name, rest] = SplitWord(Trimmed(arguments));
  if (name.empty()) return session.WriteLine("Required parameter missing");
  if (!Trimmed(rest).empty()) return session.WriteLine("Too many parameters - " + std::string(Trimmed(rest)));
  FileServices& files = session.files;
  const OpenResult opened = files.OpenReadOnly(std::string(name));
  if (opened.error == DosError::FileNotFound)
    return session.WriteLine("File not found - " + std::string(name));
  if (opened.error == DosError::PathNotFound)
    return session.WriteLine("Path not found - " + std::string(name));
  if (opened.error != DosError::None) return session.WriteLine("Access denied - " + std::string(name));
  TypeFile(session, opened.handle, name);
  // TypeFile returns here after a read fault too, so the handle is closed on every path that
  // opened it.
  files.Close(opened.handle);
}

void Echo(Session& session, std::string_view arguments) {
  const std::string word = UpperCase(Trimmed(arguments));
  if (word.empty()) return session.WriteLine(session.echo ? "ECHO is on" : "ECHO is off");
  if (word == "OFF" || word == "ON") {
    session.echo = word == "ON";
    return;
  }
  // `word` is not empty, so `arguments` holds at least its separator and substr(1) cannot throw. "
  // hello  world" prints as "hello  world", inner blanks kept.
  session.WriteLine(arguments.substr(1));  // all after the one separator
}

void Dir(Session& session, std::string_view arguments) {
  std::string pattern = "*";
  // The loop test guarantees a word, which makes word.front() valid. The last word that is not a
  // switch becomes the pattern.
  for (std::string_view rest = arguments; !Trimmed(rest).empty();) {
    const auto [word, after] = SplitWord(TrimmedLeft(rest));
    if (word.front() != '/') pattern = word;  // switches such as /w change nothing here
    rest = after;
  }
  const std::string directory = CurrentDirectory();
  struct statvfs volume {};
  // Widened before multiplying so that a large volume does not overflow; a failed statvfs counts
  // as 0 bytes free.
  const std::uintmax_t bytesFree =
      statvfs(directory.c_str(), &volume) == 0 ? std::uintmax_t{volume.f_bavail} * volume.f_frsize : 0;
  DirListing(pattern, directory, ReadDirectory(directory), bytesFree, session.io);
}

// One command line. Names are only ever opened or listed, never run.
void RunCommandLine(Session& session, std::string_view line) {
  const auto [verb, arguments] = SplitWord(TrimmedLeft(line));
  if (verb.empty()) return;
  const std::string command = UpperCase(verb);
  if (command == "TYPE") return Type(session, arguments);
  if (command == "ECHO") return Echo(session, arguments);
  if (command == "DIR") return Dir(session, arguments);
  if (command == "CLS") return session.io.Clear();
  if (command == "EXIT") {
    session.exitRequested = true;
    return;
  }
  session.WriteLine("Bad command or file name");
}

void RunInteractive(Session& session) {
  std::string line;
  while (!session.exitRequested) {
    if (session.echo) {
      // The path goes out as glyphs, so a control code in a folder name is shown and not acted on.
      session.io.WriteGlyphs(DosPath(CurrentDirectory()));
      session.io.Write(">");
    }
    const LineRead read = session.io.ReadLine(line);
    if (read == LineRead::End) return;
    if (read == LineRead::Break) continue;
    RunCommandLine(session, line);
    // Tested after the command has run, so "echo off" and "exit" already suppress their own blank
    // line.
    if (session.echo && !Trimmed(line).empty() && !session.exitRequested) session.WriteLine("");
  }
}

}  // namespace

std::string ComspecFrom(const std::vector<std::string>& environment) {
  constexpr std::string_view kKey = "COMSPEC=";
  for (const std::string& entry : environment) {
    if (entry.starts_with(kKey)) return entry.substr(kKey.size());
  }
  return "\\COMMAND.COM";
}

bool IsBuiltInInterpreter(std::string_view program) {
  // The colon counts as a separator for drive-relative names: "C:COMMAND.COM" leaves
  // "COMMAND.COM".
  const auto separator = program.find_last_of("\\/:");
  const std::string_view fileName =
      separator == std::string_view::npos ? program : program.substr(separator + 1);
  return UpperCase(fileName) == "COMMAND.COM";
}

ExecResult ExecInterpreter(std::string_view program, std::string_view commandLine, ConsoleIo& io,
                           FileServices& files) {
  if (!IsBuiltInInterpreter(program)) return ExecResult::NotFound;  // nothing else is ever executed
  Session session{io, files};
  const std::string_view arguments = TrimmedLeft(commandLine);
  // No blank is needed after the switch: "/Cdir" runs "dir". Any command line without /C, not just
  // an empty one, starts the interactive loop.
  if (arguments.size() >= 2 && arguments[0] == '/' && (arguments[1] == 'C' || arguments[1] == 'c')) {
    RunCommandLine(session, arguments.substr(2));
  } else {
    RunInteractive(session);
  }
  return ExecResult::Ran;
}

std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    environment.emplace_back(*entry);
  return environment;
}

}  // namespace platform::dos
