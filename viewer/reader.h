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
// read ahead whole is decoded where it lies; any other goes through a block.
FliStatus ReadFrame(Hardware& hardware, FileHandle handle, Screen& screen, PaletteFlag paletteFlag);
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

}  // namespace viewer
