// What every program of the kit answers the same way on its command line: --help (or -h) prints the
// usage on standard output and --version the kit's version, both with exit status 0; an
// argument the program does not take is a usage error, status 2. And the check every program
// makes of its own output, so that a full disk is a failure, not a silent success.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace entry {

struct Program {
  std::string_view name;
  std::string_view synopsis;     // the usage lines, each ending in a line feed
  std::string_view description;  // what it does and its own options, each line ending in a line feed
};

inline constexpr int kUsageError = 2;
inline constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);

std::vector<std::string> Arguments(int argc, char** argv);

// --help, -h or --version among the arguments (up to a "--"): the exit status after answering it
// on `out`; nothing when neither is there.
std::optional<int> AnswerHelpOrVersion(const Program& program, const std::vector<std::string>& arguments,
                                       std::ostream& out, std::ostream& err);

// "NAME: PROBLEM" (when there is one) and the usage lines on `err`; returns kUsageError.
int UsageError(const Program& program, std::string_view problem, std::ostream& err);

// The command line of a program whose only options are --help and --version and that takes
// `count` operands, or any number with kAnyCount (an argument starting with "-" is an option
// unless it follows "--"): the operands, or the status to exit with at once after the help,
// the version or a usage error.
struct CommandLine {
  std::vector<std::string> operands;
  std::optional<int> exitStatus;
};
CommandLine TakeOperands(const Program& program, const std::vector<std::string>& arguments, std::size_t count,
                         std::ostream& out, std::ostream& err);

// Flushes `out`: 0 when it took everything it was given, else 1 after "NAME: cannot write the
// output: REASON" on `err`.
int OutputStatus(const Program& program, std::ostream& out, std::ostream& err);

}  // namespace entry
