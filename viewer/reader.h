// The FLI file reader: opens a file and checks its header, reads one frame record at a time
// and has it decoded, and offers the file positions that looping playback needs. All file
// access goes through the DOS file services. A record the file has read ahead whole is decoded
// where it lies; any other is read as a real-mode program had to, its body into a block of its
// own in pieces of 49,152 bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "viewer/decoders.h"
#include "viewer/engine.h"
#include "viewer/fli_status.h"
#include "viewer/frame_header.h"
#include "viewer/hardware.h"

namespace viewer {

using FileHandle = platform::dos::FileHandle;

inline constexpr std::int32_t kMaxBodyBytes = 65'512;
inline constexpr std::size_t kReadPieceBytes = 49'152;

// The handle (positive) with the file at its first frame record, or -3 or -5.
std::int16_t OpenAnimation(Hardware& hardware, const std::string& name, FliHeader& header);
// Reads and decodes the record at the current position: 0, -2, -6 or -8. A record the file has
// read ahead whole is decoded where it lies; any other goes through a block. Inline, below.
inline FliStatus ReadFrame(Hardware& hardware, FileHandle handle, Screen& screen, PaletteFlag paletteFlag);
// ReadFrame as a real-mode program read the record: the header, then the body into a block.
FliStatus ReadFrameThroughBlock(Hardware& hardware, FileHandle handle, Screen& screen,
                                PaletteFlag paletteFlag);
// ReadFrame onto the display's screen with the palette flag set; the new picture is shown.
FliStatus ReadNextFrame(Engine& engine, FileHandle handle);

enum class SeekMethod { FromStart = 0, FromCurrent = 1 };
// The new position, or -1.
std::int32_t SeekFile(Hardware& hardware, FileHandle handle, std::int32_t offset, SeekMethod method);
std::int32_t TellFile(Hardware& hardware, FileHandle handle);
void CloseFile(Hardware& hardware, FileHandle handle);
// Opens for reading only; 0 on failure, as handle 0 is standard input.
FileHandle OpenReadOnly(Hardware& hardware, const std::string& name);
// The number of bytes read into `destination`; short at the end of the file or on an error.
std::int32_t ReadInPieces(Hardware& hardware, FileHandle handle, std::span<std::uint8_t> destination);
// The piece rule of ReadInPieces over any one-call read: pieces of 49,152 bytes and the rest,
// stopping at an error or at the first piece that comes short.
using ReadPiece = std::function<platform::dos::TransferResult(std::span<std::uint8_t>)>;
std::int32_t ReadPieces(std::span<std::uint8_t> destination, const ReadPiece& readPiece);

using Block = std::unique_ptr<std::uint8_t[]>;
// A block of `size` bytes, or none when it cannot be had.
Block AllocBlock(std::int32_t size);
void FreeBlock(Block& block);

// ReadFrame is inline, forced so, with its read in place: a frame of colours alone costs little
// more than the calls. Measured with the bench build's flidump --loops, the two forms in 21
// alternating runs: plasma.fli decodes 8 % faster so (237 against 258 ms of processor time at
// the median), a.fli 1 %, the others alike.

// What a record's header says of the record: FliOk, or -6 for a wrong magic, or -2 for a body
// that cannot be held in one block.
inline FliStatus CheckFrameHeader(const FrameHeader& header) {
  if (header.magic != kFrameMagic) return FliErrDamaged;
  const std::int64_t bodySize = std::int64_t{header.size} - std::int64_t{kFrameHeaderBytes};
  if (bodySize < 0 || bodySize > kMaxBodyBytes) return FliErrNoMemory;
  return FliOk;
}

// A sound record whose header and body the file has all read ahead: read where it lies, with
// no block and no copy. False, and nothing read, for any other.
inline bool ReadFrameInPlace(platform::dos::FileServices& files, FileHandle handle, FrameHeader& header,
                             std::span<const std::uint8_t>& body) {
  platform::dos::ReadAhead* ahead = files.ReadAheadOf(handle);
  if (ahead == nullptr) return false;
  const std::span<const std::uint8_t> bytes = ahead->Peek();
  if (bytes.size() < kFrameHeaderBytes) return false;
  header = ParseFrameHeader(bytes.first<kFrameHeaderBytes>());
  if (CheckFrameHeader(header) != FliOk) return false;
  const std::span<const std::uint8_t> record = ahead->Take(header.size);
  if (record.empty()) return false;
  body = record.subspan(kFrameHeaderBytes);
  return true;
}

[[gnu::always_inline]] inline FliStatus ReadFrame(Hardware& hardware, FileHandle handle, Screen& screen,
                                                  PaletteFlag paletteFlag) {
  FrameHeader header;
  std::span<const std::uint8_t> body;
  if (!ReadFrameInPlace(hardware.files, handle, header, body)) {
    return ReadFrameThroughBlock(hardware, handle, screen, paletteFlag);
  }
  if (!body.empty()) DecodeFrame(hardware, screen, header, body, paletteFlag);
  return FliOk;
}

}  // namespace viewer
