/*
 * Computes integer sines, sums them into the plasma field, and decides pixel by pixel whether a
 * letter's box is inked. Sine and cosine both reduce to one approximated half turn, while the
 * letters are unions of rings and thick segments tested by squared distance. No state is kept, so
 * calls may come in any order.
 */
#include "tools/make_play_dat/shapes.h"

namespace make_play_dat {
namespace {

// Bhaskara's rational approximation over half a turn (128 steps), good to about 0.2%.
int HalfTurnSine(int step) {
  // At step 64, the quarter turn, product is 4096 and the result is 67108864 / 65536 = 1024, the
  // peak.
  const int product = step * (128 - step);
  return 16 * product * 1024 / (5 * 128 * 128 - 4 * product);
}

int SquareRoot(int value) {
  int root = 0;
  while ((root + 1) * (root + 1) <= value) ++root;
  return root;
}

bool InRing(int x, int y, int cx, int cy, int outer, int inner) {
  const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
  return d <= outer * outer && d >= inner * inner;
}

// Within `half` pixels of the straight line from (x0, y0) to (x1, y1), between its ends.
bool NearSegment(int x, int y, int x0, int y0, int x1, int y1, int half) {
  const int dx = x1 - x0, dy = y1 - y0;
  const int along = (x - x0) * dx + (y - y0) * dy;
  const int length2 = dx * dx + dy * dy;
  if (along < 0 || along > length2) return false;
  // The distance from the line is across / sqrt(length2); comparing squares avoids both the root
  // and the division.
  const int across = (x - x0) * dy - (y - y0) * dx;
  return across * across <= half * half * length2;
}

bool QCovers(int x, int y) { return InRing(x, y, 36, 38, 36, 22) || NearSegment(x, y, 44, 50, 70, 78, 6); }

bool RCovers(int x, int y) {
  const bool stem = x >= 4 && x < 18 && y >= 28;
  const bool arc = y >= 28 && y < 54 && x >= 18 && InRing(x, y, 34, 54, 26, 13) && y < 50;
  return stem || arc;
}

bool VCovers(int x, int y) {
  return NearSegment(x, y, 6, 2, 36, 78, 7) || NearSegment(x, y, 66, 2, 36, 78, 7);
}

}  // namespace

int Sine(int angle) {
  // A C++ remainder takes the sign of the dividend, hence the added 256: angle -64 becomes step
  // 192 and yields -HalfTurnSine(64) = -1024.
  const int step = ((angle % 256) + 256) % 256;
  return step < 128 ? HalfTurnSine(step) : -HalfTurnSine(step - 128);
}

int Cosine(int angle) { return Sine(angle + 64); }

std::uint8_t PlasmaAt(int x, int y) {
  const int cx = x - 160, cy = y - 100;
  const int distance = SquareRoot(cx * cx + cy * cy);
  const int sum = Sine(x * 2) + Sine(y * 3 + 40) + Sine((x + y) * 3 / 2) + Sine(distance * 4);
  // Four sines keep sum within -4096..4096, so the byte stays within 0..255; a sum of 0 gives 127.
  return static_cast<std::uint8_t>((sum + 4096) * 255 / 8192);
}

bool LetterCovers(Letter letter, int x, int y) {
  switch (letter) {
    case Letter::Q: return QCovers(x, y);
    case Letter::O: return InRing(x, y, 36, 40, 36, 22);
    case Letter::R: return RCovers(x, y);
    case Letter::V: return VCovers(x, y);
  }
  return false;
}

int LetterWidth(Letter letter) { return letter == Letter::R ? 52 : kLetterWidth; }

}  // namespace make_play_dat
