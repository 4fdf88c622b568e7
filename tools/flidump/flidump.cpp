/*
 * Decodes an FLI file record by record and lists it, writes its pictures or measures the decoding
 * rate. Run parses the arguments, opens the file into a Dump and hands that to the function for
 * the chosen mode. The Dump carries the file position, picture and colour map from one record to
 * the next; a record may change only some pixels, so records must be read in file order. Each mode
 * returns a record number and a status, {0, FliOk} on success, which Run turns into the message
 * and the exit status.
 */
#include "tools/flidump/flidump.h"

#include <charconv>
#include <chrono>
#include <optional>

#include "entry/command_line.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "viewer/reader.h"

namespace flidump {
namespace {

using viewer::FliStatus;

constexpr entry::Program kProgram{
    .name = "flidump",
    .synopsis = "usage: flidump [--raw | --loops K] FILE\n",
    .description =
        "Reads an FLI file with the viewer's engine, without a display or any waiting.\n"
        "  (no option)  list the header, each record's size and chunk types, the status\n"
        "  --raw        write each decoded picture (64,000 bytes) and colours (768 bytes)\n"
        "  --loops K    decode K passes as looping playback would and report the rate\n",
};

enum class Mode { List, Raw, Loops };

struct Options {
  Mode mode = Mode::List;
  long loops = 0;
  std::string file;
};

// The tool's own picture and colour map, both starting as zeros.
struct Dump {
  // `hardware` is built from the machine, host and files, and `screen` from the picture and colour
  // map, so those members must stay declared ahead of them.
  Dump() : hardware{.machine = machine, .host = host, .files = files} {}
  platform::Machine machine;
  platform::QuietHost host;
  platform::dos::FileServices files;
  viewer::Hardware hardware;
  std::array<std::uint8_t, viewer::kPictureBytes> picture{};
  viewer::ColorMap colorMap{};
  viewer::Screen screen{.pixels = picture, .colorMap = colorMap};
  viewer::FliHeader header{};
  viewer::FileHandle handle = 0;
};

// The options, or what is wrong with the command line in `problem`.
std::optional<Options> ParseArguments(const std::vector<std::string>& arguments, std::string& problem) {
  // `at` walks the arguments in a fixed order: at most one mode option, an optional `--`, then
  // exactly one file. A second mode option, as in `--raw --loops 3 a.fli`, is therefore reported
  // as unknown.
  Options options;
  std::size_t at = 0;
  if (at < arguments.size() && arguments[at] == "--raw") {
    options.mode = Mode::Raw;
    ++at;
  } else if (at < arguments.size() && arguments[at] == "--loops") {
    // A missing count becomes an empty text and is refused below.
    const std::string count = at + 1 < arguments.size() ? arguments[at + 1] : "";
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), options.loops);
    // The number must use up the whole text: `3x` stops at the x and is refused, as are a count
    // too large for a long and a negative one. Zero passes, and then only the first frame is
    // decoded.
    if (count.empty() || error != std::errc{} || end != count.data() + count.size() || options.loops < 0) {
      problem = "--loops needs a count of passes";
      return std::nullopt;
    }
    options.mode = Mode::Loops;
    at += 2;
  }
  if (at < arguments.size() && arguments[at] == "--") {
    ++at;
  } else if (at < arguments.size() && arguments[at].size() > 1 && arguments[at].starts_with("-")) {
    problem = "unknown option " + arguments[at];  // `--` comes before a file named so
    return std::nullopt;
  }
  // Exactly one argument may be left. `--loops 3` moves `at` to 2 with two arguments given, so the
  // file is missing.
  if (at + 1 != arguments.size()) {
    problem = "wrong number of arguments";
    return std::nullopt;
  }
  options.file = arguments[at];
  return options;
}

void ReportFailure(std::ostream& err, const Options& options, int record, FliStatus status) {
  err << "flidump: " << options.file << ": ";
  // Record 0 stands for a failure to open the file, which belongs to no record.
  if (record > 0) err << "record " << record << ": ";
  err << "status " << status << ": " << viewer::FliStatusMessage(status) << "\n";
}

// The record's size and chunk types as the file holds them, read again from `start`.
void DescribeRecord(Dump& dump, std::int32_t start, FliStatus status, std::ostream& out) {
  // The record has already been decoded, so the file stands past it. That position is kept and
  // restored at the end, or the next ReadRecord would start in the wrong place.
  const std::int32_t end = viewer::TellFile(dump.hardware, dump.handle);
  viewer::SeekFile(dump.hardware, dump.handle, start, viewer::SeekMethod::FromStart);
  std::array<std::uint8_t, viewer::kFrameHeaderBytes> bytes{};
  if (viewer::ReadInPieces(dump.hardware, dump.handle, bytes) != std::int32_t{viewer::kFrameHeaderBytes}) {
    out << " size - chunks -";
  } else {
    const viewer::FrameHeader header = viewer::ParseFrameHeader(bytes);
    out << " size " << header.size << " chunks";
    // After a failed decode the size in the header is not relied on and the body stays empty. For
    // a good record of size 43 the body is 43 - 16 = 27 bytes.
    std::vector<std::uint8_t> body(status == viewer::FliOk ? header.size - viewer::kFrameHeaderBytes : 0);
    viewer::ReadInPieces(dump.hardware, dump.handle, body);
    viewer::ChunkWalk walk{body, header.chunks};
    viewer::Chunk chunk;
    const char* separator = " ";
    while (viewer::NextChunk(walk, chunk)) {
      out << separator << chunk.type;
      separator = ",";
    }
    // The separator turns into a comma with the first chunk, so a blank here means that none was
    // listed.
    if (*separator == ' ') out << " -";
  }
  viewer::SeekFile(dump.hardware, dump.handle, end, viewer::SeekMethod::FromStart);
}

FliStatus ReadRecord(Dump& dump) {
  return viewer::ReadFrame(dump.hardware, dump.handle, dump.screen, viewer::PaletteFlag::Clear);
}

// Frames 1 to N and the ring frame, in file order; the record and status of the first failure.
template <class EachRecord>
std::pair<int, FliStatus> ReadAllRecords(Dump& dump, EachRecord eachRecord) {
  // A frame count of 2 gives 3 records with the ring frame; a zero or negative count still gives
  // one.
  const int records = std::max<int>(dump.header.frameCount, 0) + 1;
  for (int record = 1; record <= records; ++record) {
    // Taken before ReadRecord moves the file position; DescribeRecord seeks back to it.
    const std::int32_t start = viewer::TellFile(dump.hardware, dump.handle);
    const FliStatus status = ReadRecord(dump);
    // Called before the status is checked, so that List can show the failing record too; a
    // callback has to look at the status itself.
    eachRecord(record, start, status);
    if (status != viewer::FliOk) return {record, status};
  }
  return {0, viewer::FliOk};
}

std::pair<int, FliStatus> List(Dump& dump, std::ostream& out) {
  out << "frames " << dump.header.frameCount << " width " << dump.header.width << " height "
      << dump.header.height << " speed " << dump.header.speed << "\n";
  const auto result = ReadAllRecords(dump, [&dump, &out](int record, std::int32_t start, FliStatus status) {
    out << record;
    DescribeRecord(dump, start, status, out);
    out << " status " << status << "\n";
  });
  out << "status " << result.second << "\n";
  return result;
}

std::pair<int, FliStatus> Raw(Dump& dump, std::ostream& out) {
  return ReadAllRecords(dump, [&dump, &out](int, std::int32_t, FliStatus status) {
    // A failed record may have left the picture half changed, so nothing is written for it and the
    // output holds whole records of 64,768 bytes.
    if (status != viewer::FliOk) return;
    out.write(reinterpret_cast<const char*>(dump.picture.data()), std::streamsize(dump.picture.size()));
    out.write(reinterpret_cast<const char*>(dump.colorMap.data()), std::streamsize(dump.colorMap.size()));
  });
}

// The first frame, then `loops` passes over records 2 to N+1, as looping playback reads them.
// Out of line: inlined into Run, whose other modes hold registers of their own, the frame loop
// spilled its walk to the stack (plasma.fli 6 % slower).
[[gnu::noinline]] std::pair<int, FliStatus> Loops(Dump& dump, long loops, std::ostream& out) {
  // The clock covers the first frame as well, which `frames` counts once, but not the opening of
  // the file.
  const auto started = std::chrono::steady_clock::now();
  long frames = 0;
  FliStatus status = ReadRecord(dump);
  if (status != viewer::FliOk) return {1, status};
  ++frames;
  // Held in locals, as a player holds them: fields of the record are read again after every
  // frame's stores, which may be anywhere as far as the compiler knows.
  const viewer::FileHandle handle = dump.handle;
  const int records = dump.header.frameCount + 1;
  // The file now stands at record 2. Each pass can restart there because the ring frame has turned
  // the last picture back into the first.
  const std::int32_t second = viewer::TellFile(dump.hardware, handle);
  for (long pass = 0; pass < loops; ++pass) {
    viewer::SeekFile(dump.hardware, handle, second, viewer::SeekMethod::FromStart);
    for (int record = 2; record <= records; ++record, ++frames) {
      status = viewer::ReadFrame(dump.hardware, handle, dump.screen, viewer::PaletteFlag::Clear);
      // A failure returns before the rate is printed, so `out` gets nothing in this mode.
      if (status != viewer::FliOk) return {record, status};
    }
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
  out << "frames " << frames << "\nfps " << (seconds.count() > 0 ? double(frames) / seconds.count() : 0.0)
      << "\n";
  return {0, viewer::FliOk};
}

}  // namespace

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (std::optional<int> answered = entry::AnswerHelpOrVersion(kProgram, arguments, out, err))
    return *answered;
  std::string problem;
  const std::optional<Options> options = ParseArguments(arguments, problem);
  if (!options) return entry::UsageError(kProgram, problem, err);
  Dump dump;
  // One number carries both outcomes: below zero it is a status, otherwise the file handle.
  const std::int16_t opened = viewer::OpenAnimation(dump.hardware, options->file, dump.header);
  if (opened < 0) {
    ReportFailure(err, *options, 0, opened);
    return 1;
  }
  dump.handle = opened;
  std::pair<int, FliStatus> result;
  switch (options->mode) {
    case Mode::List: result = List(dump, out); break;
    case Mode::Raw: result = Raw(dump, out); break;
    case Mode::Loops: result = Loops(dump, options->loops, out); break;
  }
  // Reached after a failed decode as well, since the modes return their failure instead of ending
  // the run.
  viewer::CloseFile(dump.hardware, dump.handle);
  // The output is checked whatever the decode gave, but a decode failure decides the exit status
  // below.
  const int written = entry::OutputStatus(kProgram, out, err);
  if (result.second == viewer::FliOk) return written;
  ReportFailure(err, *options, result.first, result.second);
  return 1;
}

}  // namespace flidump
