// Integer drawing helpers for the kit's animations: a sine table, a plasma field and the
// outlines of the group's letters. Integer arithmetic only, so the files come out byte for
// byte the same on every machine.
#pragma once

#include <cstdint>

namespace make_play_dat {

// Sine of `angle` in 1/256 of a turn, scaled to -1024..1024.
int Sine(int angle);
int Cosine(int angle);

// A smooth field of values 0..255 over the 320x200 picture.
std::uint8_t PlasmaAt(int x, int y);

enum class Letter { Q, O, R, V };

inline constexpr int kLetterWidth = 72;
inline constexpr int kLetterHeight = 80;

// Whether pixel (x, y) of a letter's 72x80 box is inked.
bool LetterCovers(Letter letter, int x, int y);
int LetterWidth(Letter letter);

}  // namespace make_play_dat
