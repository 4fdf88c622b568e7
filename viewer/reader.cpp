/*
 * Reads FLI files through the DOS file services and reports failures as FliStatus codes.
 * OpenAnimation checks the file header and hands back a handle, with which ReadNextFrame puts one
 * record on the display and presents it. ReadPieces returns how many bytes arrived, so callers
 * detect a truncated file by comparing that count with the size they asked for.
 */
#include "viewer/reader.h"

#include <algorithm>
#include <array>
#include <new>

namespace viewer {

using platform::dos::DosError;

// The whole body is in memory before decoding starts, so a truncated frame leaves the screen
// untouched.
FliStatus ReadFrameThroughBlock(Hardware& hardware, FileHandle handle, Screen& screen,
                                PaletteFlag paletteFlag) {
  std::array<std::uint8_t, kFrameHeaderBytes> bytes{};
  if (ReadInPieces(hardware, handle, bytes) != std::int32_t{kFrameHeaderBytes}) return FliErrTruncated;
  const FrameHeader header = ParseFrameHeader(bytes);
  if (const FliStatus status = CheckFrameHeader(header); status != FliOk) return status;
  // Subtracted in 64 bits so that the difference cannot wrap. A frame of header alone succeeds
  // with nothing to decode.
  const std::int64_t bodySize = std::int64_t{header.size} - std::int64_t{kFrameHeaderBytes};
  if (bodySize == 0) return FliOk;
  Block block = AllocBlock(static_cast<std::int32_t>(bodySize));
  if (!block) return FliErrNoMemory;
  const std::span<std::uint8_t> body(block.get(), static_cast<std::size_t>(bodySize));
  if (ReadInPieces(hardware, handle, body) != bodySize) {
    FreeBlock(block);
    return FliErrTruncated;
  }
  DecodeFrame(hardware, screen, header, body, paletteFlag);
  FreeBlock(block);
  return FliOk;
}

// A negative result is a status, otherwise it is the handle; `header` is written on success alone.
std::int16_t OpenAnimation(Hardware& hardware, const std::string& name, FliHeader& header) {
  const FileHandle handle = OpenReadOnly(hardware, name);
  if (handle == 0) return FliErrNotFound;
  std::array<std::uint8_t, kFliHeaderBytes> bytes{};
  const bool whole = ReadInPieces(hardware, handle, bytes) == std::int32_t{kFliHeaderBytes};
  // `bytes` starts zeroed, so parsing before the length check reads defined values even after a
  // short read.
  const FliHeader parsed = ParseFliHeader(bytes);
  if (!whole || parsed.magic != kFliMagic) {
    CloseFile(hardware, handle);
    return FliErrWrongType;
  }
  header = parsed;
  return static_cast<std::int16_t>(handle);
}

// The frame is one write of the picture, ended before it is presented. The retrace wait
// inside comes before the first chunk, so what it presents is the picture as it still is.
FliStatus ReadNextFrame(Engine& engine, FileHandle handle) {
  FliStatus status = FliOk;
  {
    const platform::PictureWrite write(engine.hardware.machine.vga);
    Screen screen = DisplayScreen(engine, write);
    status = ReadFrame(engine.hardware, handle, screen, PaletteFlag::Set);
  }
  if (status == FliOk) engine.hardware.host.Present();
  return status;
}

std::int32_t SeekFile(Hardware& hardware, FileHandle handle, std::int32_t offset, SeekMethod method) {
  const auto origin =
      method == SeekMethod::FromStart ? platform::dos::SeekOrigin::Start : platform::dos::SeekOrigin::Current;
  const platform::dos::SeekResult result = hardware.files.Seek(handle, offset, origin);
  if (result.error != DosError::None) return -1;
  return static_cast<std::int32_t>(result.position);
}

// Seeking 0 bytes from the current position moves nothing and yields the position, which playback
// keeps as the start of record 2.
std::int32_t TellFile(Hardware& hardware, FileHandle handle) {
  return SeekFile(hardware, handle, 0, SeekMethod::FromCurrent);
}

void CloseFile(Hardware& hardware, FileHandle handle) { hardware.files.Close(handle); }

FileHandle OpenReadOnly(Hardware& hardware, const std::string& name) {
  const platform::dos::OpenResult result = hardware.files.OpenReadOnly(name);
  return result.error == DosError::None ? result.handle : 0;
}

std::int32_t ReadInPieces(Hardware& hardware, FileHandle handle, std::span<std::uint8_t> destination) {
  return ReadPieces(destination, [&hardware, handle](std::span<std::uint8_t> piece) {
    return hardware.files.Read(handle, piece);
  });
}

// A destination of kReadPieceBytes + 10 bytes takes a full piece, then 10 bytes. After an error
// the bytes of earlier pieces still count.
std::int32_t ReadPieces(std::span<std::uint8_t> destination, const ReadPiece& readPiece) {
  std::size_t total = 0;
  while (total < destination.size()) {
    const std::size_t piece = std::min(kReadPieceBytes, destination.size() - total);
    const platform::dos::TransferResult result = readPiece(destination.subspan(total, piece));
    if (result.error != DosError::None) break;
    total += result.bytes;
    // At the end of the file `total` stops growing, so without this the loop would not end.
    if (result.bytes < piece) break;
  }
  return static_cast<std::int32_t>(total);
}

// Null means a negative size or no memory, where plain new would throw. The bytes are
// uninitialised until the caller fills them.
Block AllocBlock(std::int32_t size) {
  if (size < 0) return nullptr;
  return Block(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)]);
}

void FreeBlock(Block& block) { block.reset(); }

}  // namespace viewer
