/*
 * Splits a command line into operands or settles it at once with an exit status. TakeOperands
 * first lets AnswerHelpOrVersion look for a request it can answer, then sorts the arguments and
 * checks their number. When the result holds a status, its operands are empty and the run is over.
 */
#include "entry/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace entry {
namespace {

constexpr std::string_view kStandardOptions =
    "  -h, --help   show this help and exit\n"
    "  --version    show the version and exit\n";

}  // namespace

std::vector<std::string> Arguments(int argc, char** argv) {
  // With an argc of 0 the range would start past its end, so that case gives an empty list too.
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

std::optional<int> AnswerHelpOrVersion(const Program& program, const std::vector<std::string>& arguments,
                                       std::ostream& out, std::ostream& err) {
  const auto options = std::find(arguments.begin(), arguments.end(), "--");
  const auto given = [&](std::string_view option) {
    return std::find(arguments.begin(), options, option) != options;
  };
  if (given("--help") || given("-h")) {
    out << program.synopsis << "\n" << program.description << kStandardOptions;
  } else if (given("--version")) {
    out << program.name << " (QOrV kit) " << QORV_VERSION << "\n";
  } else {
    return std::nullopt;
  }
  return OutputStatus(program, out, err);
}

int UsageError(const Program& program, std::string_view problem, std::ostream& err) {
  if (!problem.empty()) err << program.name << ": " << problem << "\n";
  err << program.synopsis;
  return kUsageError;
}

CommandLine TakeOperands(const Program& program, const std::vector<std::string>& arguments, std::size_t count,
                         std::ostream& out, std::ostream& err) {
  // Asked before the arguments are sorted, so help wins over an unknown option: "-x --help" prints
  // the help.
  if (std::optional<int> answered = AnswerHelpOrVersion(program, arguments, out, err)) return {{}, answered};
  CommandLine line;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    // Only the first "--" is dropped; what follows it, a second "--" included, is an operand, as
    // is a lone "-" anywhere.
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
      return {{}, UsageError(program, "unknown option " + argument, err)};
    } else {
      line.operands.push_back(argument);
    }
  }
  if (count != kAnyCount && line.operands.size() != count) {
    const std::string problem = count == 0 ? "takes no arguments" : "wrong number of arguments";
    return {{}, UsageError(program, problem, err)};
  }
  return line;
}

int OutputStatus(const Program& program, std::ostream& out, std::ostream& err) {
  // A write that failed earlier leaves the stream failed, so it is caught here as well.
  if (out.flush()) return 0;
  // Saved first, because the writes to err can change errno.
  const int reason = errno;
  err << program.name << ": cannot write the output: " << std::strerror(reason) << "\n";
  return 1;
}

}  // namespace entry
