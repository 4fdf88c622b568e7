// The bar for decoding at memory speed: the least an FLI player must do. It reads the whole file
// once, then walks frames and chunks and applies them to a 64,000-byte picture and a colour map,
// with only the bounds that keep it inside its buffers, moving runs as the viewer's decoders do.
// Run as flidump runs:
//   fli_reference --loops K FILE   frame 1, then K passes over records 2 .. N+1
//   fli_reference --raw FILE       every record's picture and colour map, as flidump --raw
// and as the floor of a file of full-screen copies, where decoding is one move per frame:
//   fli_reference --memcpy K FILE  the same passes, each record's first 64,000 bytes of chunk
//                                  data moved into the picture with memcpy, nothing decoded
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "viewer/short_moves.h"

namespace {

constexpr std::size_t kPicture = 64'000;

struct Image {
  std::uint8_t pixels[kPicture] = {};
  std::uint8_t colors[768] = {};
};

unsigned Word(const std::uint8_t* at) { return at[0] | at[1] << 8; }
std::size_t Long(const std::uint8_t* at) { return Word(at) | std::size_t{Word(at + 2)} << 16; }

void Colors(Image& image, const std::uint8_t* at, const std::uint8_t* end) {
  if (end - at < 2) return;
  unsigned packets = Word(at);
  at += 2;
  std::size_t index = 0;
  while (packets-- > 0 && end - at >= 2) {
    index += at[0];
    std::size_t count = at[1] == 0 ? 256 : at[1];
    at += 2;
    if (count * 3 > std::size_t(end - at)) return;
    if (index + count > 256) count = index < 256 ? 256 - index : 0;
    if (count > 0) viewer::CopyBytes(image.colors + index * 3, at, count * 3);
    at += count * 3;
    index += count;
  }
}

void LineDelta(Image& image, const std::uint8_t* at, const std::uint8_t* end) {
  if (end - at < 4) return;
  std::size_t row = Word(at) * 320;
  int lines = static_cast<std::int16_t>(Word(at + 2));
  at += 4;
  for (; lines > 0 && at < end && row < kPicture; --lines, row += 320) {
    std::size_t x = row;
    for (int packets = *at++; packets > 0; --packets) {
      if (end - at < 2) return;
      x += at[0];
      const int size = static_cast<std::int8_t>(at[1]);
      at += 2;
      if (size >= 0) {
        if (end - at < size || x + size > kPicture) return;
        viewer::CopyBytes(image.pixels + x, at, size);
        at += size;
        x += size;
      } else {
        if (at == end || x - size > kPicture) return;
        viewer::FillBytes(image.pixels + x, *at++, -size);
        x -= size;
      }
    }
  }
}

void ByteRun(Image& image, const std::uint8_t* at, const std::uint8_t* end) {
  for (std::size_t row = 0; row < kPicture && at < end; row += 320) {
    std::size_t x = row;
    for (int packets = *at++; packets > 0; --packets) {
      if (at == end) return;
      const int size = static_cast<std::int8_t>(*at++);
      if (size >= 0) {
        if (at == end || x + size > kPicture) return;
        viewer::FillBytes(image.pixels + x, *at++, size);
        x += size;
      } else {
        if (end - at < -size || x - size > kPicture) return;
        viewer::CopyBytes(image.pixels + x, at, -size);
        at -= size;
        x -= size;
      }
    }
  }
}

void Chunk(Image& image, unsigned type, const std::uint8_t* at, const std::uint8_t* end) {
  switch (type) {
    case 11: Colors(image, at, end); break;
    case 12: LineDelta(image, at, end); break;
    case 13: std::memset(image.pixels, 0, kPicture); break;
    case 15: ByteRun(image, at, end); break;
    case 16:
      if (std::size_t(end - at) >= kPicture) std::memcpy(image.pixels, at, kPicture);
      break;
  }
}

// Applies the record at `at`; the record's end, or null when the file holds no whole record.
const std::uint8_t* Frame(Image& image, const std::uint8_t* at, const std::uint8_t* fileEnd) {
  if (fileEnd - at < 16) return nullptr;
  const std::size_t size = Long(at);
  if (size < 16 || size > std::size_t(fileEnd - at) || Word(at + 4) != 0xF1FA) return nullptr;
  const std::uint8_t* end = at + size;
  int chunks = static_cast<std::int16_t>(Word(at + 6));
  for (const std::uint8_t* chunk = at + 16; chunks > 0 && end - chunk >= 6; --chunks) {
    const std::size_t chunkSize = Long(chunk) & 0xFFFF;
    if (chunkSize < 6) break;
    const std::uint8_t* chunkEnd = chunkSize > std::size_t(end - chunk) ? end : chunk + chunkSize;
    Chunk(image, Word(chunk + 4), chunk + 6, chunkEnd);
    chunk = chunkEnd;
  }
  return end;
}

// The floor for the record at `at`: its 64,000 bytes after the headers of the record and of its
// first chunk moved as they lie; the record's end, or null as Frame.
const std::uint8_t* Move(Image& image, const std::uint8_t* at, const std::uint8_t* fileEnd) {
  if (fileEnd - at < 16) return nullptr;
  const std::size_t size = Long(at);
  if (size < 16 || size > std::size_t(fileEnd - at)) return nullptr;
  if (size >= 22 + kPicture) std::memcpy(image.pixels, at + 22, kPicture);
  return at + size;
}

int Fail(const char* what) {
  std::fprintf(stderr, "fli_reference: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool raw = argc == 3 && std::string(argv[1]) == "--raw";
  const bool moveOnly = argc == 4 && std::string(argv[1]) == "--memcpy";
  if (!raw && !moveOnly && !(argc == 4 && std::string(argv[1]) == "--loops")) {
    return Fail("usage: fli_reference --loops K FILE | --memcpy K FILE | --raw FILE");
  }
  std::ifstream in(argv[argc - 1], std::ios::binary | std::ios::ate);
  std::vector<std::uint8_t> file(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
  in.seekg(0).read(reinterpret_cast<char*>(file.data()), std::streamsize(file.size()));
  if (file.size() < 128 || Word(&file[4]) != 0xAF11) return Fail("not an FLI file");
  const int frames = static_cast<std::int16_t>(Word(&file[6]));
  const std::uint8_t* end = file.data() + file.size();
  static Image image;
  const std::uint8_t* second = Frame(image, file.data() + 128, end);
  if (second == nullptr) return Fail("no first frame");
  if (raw) std::fwrite(&image, sizeof image, 1, stdout);
  const long loops = raw ? 1 : std::atol(argv[2]);
  long decoded = 1;
  for (long pass = 0; pass < loops; ++pass) {
    const std::uint8_t* at = second;
    for (int record = 2; record <= frames + 1; ++record, ++decoded) {
      at = moveOnly ? Move(image, at, end) : Frame(image, at, end);
      if (at == nullptr) return Fail("a record is cut short");
      if (raw) std::fwrite(&image, sizeof image, 1, stdout);
    }
  }
  // The picture's sum keeps the work from being optimised away.
  unsigned sum = 0;
  for (std::uint8_t pixel : image.pixels) sum += pixel;
  if (!raw) std::printf("frames %ld sum %u\n", decoded, sum);
  return 0;
}
