// The results of the reader and the play loop: 0 for success, a negative code for a failure.
#pragma once

#include <cstdint>
#include <string_view>

namespace viewer {

using FliStatus = std::int16_t;

inline constexpr FliStatus FliOk = 0;
inline constexpr FliStatus FliErrUnclassified = -1;
inline constexpr FliStatus FliErrNoMemory = -2;
inline constexpr FliStatus FliErrNotFound = -3;
inline constexpr FliStatus FliErrCantCreate = -4;
inline constexpr FliStatus FliErrWrongType = -5;
inline constexpr FliStatus FliErrDamaged = -6;
inline constexpr FliStatus FliErrNot320x200 = -7;
inline constexpr FliStatus FliErrTruncated = -8;
inline constexpr FliStatus FliErrShortWrite = -9;
inline constexpr FliStatus FliErrSeek = -10;

// The viewer's words for a code from -1 to -10; empty for any other.
std::string_view FliStatusMessage(FliStatus status);

}  // namespace viewer
