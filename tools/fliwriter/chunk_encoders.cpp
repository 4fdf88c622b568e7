#include "tools/fliwriter/chunk_encoders.h"

#include <algorithm>

namespace fliwriter {
namespace {

// A run this long or longer is cheaper as one repeated byte than as literals.
constexpr int kMinRun = 3;
// Equal pixels between two changes cost less as literals than a new skip packet (two bytes).
constexpr int kMaxBridgedGap = 2;

void AppendWord(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

int RunLength(const std::uint8_t* row, int from, int end, int limit) {
  int length = 1;
  while (from + length < end && length < limit && row[from + length] == row[from]) ++length;
  return length;
}

// Literal bytes from `from` up to the next run worth repeating, at most `limit` of them.
int LiteralLength(const std::uint8_t* row, int from, int end, int limit) {
  int length = 0;
  while (from + length < end && length < limit && RunLength(row, from + length, end, kMinRun) < kMinRun) {
    ++length;
  }
  return std::max(length, 1);
}

void AppendLiteral(Bytes& out, const std::uint8_t* row, int from, int length) {
  out.insert(out.end(), row + from, row + from + length);
}

void AppendColors(Bytes& out, const Palette& palette, int from, int count) {
  for (int i = from; i < from + count; ++i) {
    out.push_back(palette[i].red);
    out.push_back(palette[i].green);
    out.push_back(palette[i].blue);
  }
}

}  // namespace

Bytes FullColorPayload(const Palette& palette) {
  Bytes out;
  AppendWord(out, 1);
  out.push_back(0);  // skip
  out.push_back(0);  // 256 colours
  AppendColors(out, palette, 0, 256);
  return out;
}

std::optional<Bytes> ColorDeltaPayload(const Palette& previous, const Palette& next) {
  Bytes out;
  AppendWord(out, 0);
  std::uint16_t packets = 0;
  int position = 0;
  for (int index = 0; index < 256;) {
    if (previous[index] == next[index]) {
      ++index;
      continue;
    }
    int end = index;
    while (end < 256 && previous[end] != next[end]) ++end;
    out.push_back(static_cast<std::uint8_t>(index - position));
    out.push_back(static_cast<std::uint8_t>(end - index));  // 256 wraps to 0, which means 256
    AppendColors(out, next, index, end - index);
    ++packets;
    position = index = end;
  }
  if (packets == 0) return std::nullopt;
  out[0] = static_cast<std::uint8_t>(packets & 0xFF);
  out[1] = static_cast<std::uint8_t>(packets >> 8);
  return out;
}

namespace {

// Byte-run packets: a positive size repeats the next byte, a negative one copies literals.
void AppendByteRunRow(Bytes& out, const std::uint8_t* row) {
  const std::size_t countAt = out.size();
  out.push_back(0);
  int packets = 0;
  for (int x = 0; x < kWidth; ++packets) {
    const int run = RunLength(row, x, kWidth, 127);
    if (run >= kMinRun) {
      out.push_back(static_cast<std::uint8_t>(run));
      out.push_back(row[x]);
      x += run;
      continue;
    }
    const int literal = LiteralLength(row, x, kWidth, 128);
    out.push_back(static_cast<std::uint8_t>(-literal));
    AppendLiteral(out, row, x, literal);
    x += literal;
  }
  out[countAt] = static_cast<std::uint8_t>(packets);
}

}  // namespace

Bytes ByteRunPayload(const Pixels& pixels) {
  Bytes out;
  out.reserve(kPixels / 2);
  for (int y = 0; y < kHeight; ++y) AppendByteRunRow(out, pixels.data() + y * kWidth);
  return out;
}

namespace {

struct RowPair {
  const std::uint8_t* previous;
  const std::uint8_t* next;
};

int NextChange(RowPair row, int from) {
  while (from < kWidth && row.previous[from] == row.next[from]) ++from;
  return from;
}

// The end of the changed stretch from `from`, with short gaps of equal pixels taken in.
int StretchEnd(RowPair row, int from) {
  int end = from;
  while (end < kWidth) {
    while (end < kWidth && row.previous[end] != row.next[end]) ++end;
    const int resumed = NextChange(row, end);
    if (resumed == kWidth || resumed - end > kMaxBridgedGap) break;
    end = resumed;
  }
  return end;
}

// Line-delta packets for one stretch; a non-negative size copies literals here, a negative one
// repeats the next byte. Only the first packet skips.
int AppendStretch(Bytes& out, const std::uint8_t* row, int from, int end, int skip) {
  int packets = 0;
  for (int x = from; x < end; ++packets, skip = 0) {
    out.push_back(static_cast<std::uint8_t>(skip));
    const int run = RunLength(row, x, end, 128);
    if (run >= kMinRun) {
      out.push_back(static_cast<std::uint8_t>(-run));
      out.push_back(row[x]);
      x += run;
      continue;
    }
    const int literal = LiteralLength(row, x, end, 127);
    out.push_back(static_cast<std::uint8_t>(literal));
    AppendLiteral(out, row, x, literal);
    x += literal;
  }
  return packets;
}

int AppendDeltaPackets(Bytes& out, RowPair row) {
  int packets = 0;
  for (int position = 0, x = NextChange(row, 0); x < kWidth; x = NextChange(row, position)) {
    for (; x - position > 255; position += 255, ++packets) {
      out.push_back(255);  // a skip too long for one byte: a packet of no pixels
      out.push_back(0);
    }
    const int end = StretchEnd(row, x);
    packets += AppendStretch(out, row.next, x, end, x - position);
    position = end;
  }
  return packets;
}

// A row never needs more than 255 packets: every literal packet but a stretch's last is followed
// by a run of three or more, and stretches are three or more pixels apart, so 320 pixels take
// at most about 160 packets.
void AppendDeltaRow(Bytes& out, RowPair row) {
  const std::size_t countAt = out.size();
  out.push_back(0);
  out[countAt] = static_cast<std::uint8_t>(AppendDeltaPackets(out, row));
}

bool RowsEqual(const Pixels& a, const Pixels& b, int y) {
  return std::equal(a.begin() + y * kWidth, a.begin() + (y + 1) * kWidth, b.begin() + y * kWidth);
}

}  // namespace

std::optional<Bytes> LineDeltaPayload(const Pixels& previous, const Pixels& next) {
  int first = 0;
  while (first < kHeight && RowsEqual(previous, next, first)) ++first;
  if (first == kHeight) return std::nullopt;
  int last = kHeight - 1;
  while (RowsEqual(previous, next, last)) --last;
  Bytes out;
  AppendWord(out, static_cast<std::uint16_t>(first));
  AppendWord(out, static_cast<std::uint16_t>(last - first + 1));
  for (int y = first; y <= last; ++y) {
    AppendDeltaRow(out, {previous.data() + y * kWidth, next.data() + y * kWidth});
  }
  return out;
}

Bytes CopyPayload(const Pixels& pixels) { return Bytes(pixels.begin(), pixels.end()); }

}  // namespace fliwriter
