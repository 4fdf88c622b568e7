// The packets of a colour chunk: a count of packets, then per packet a skip of entries, a count
// of colours (0 meaning 256) and the colours, three bytes each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "viewer/little_endian.h"

namespace viewer {

// Calls `apply(first index, colours, count)` for each packet's `count` complete colours, three
// bytes each at `colours`. A packet cut short keeps its whole colours and drops the rest of the
// chunk.
template <class Apply>
[[gnu::always_inline]] inline void ForEachColorPacket(std::span<const std::uint8_t> payload, Apply apply) {
  if (payload.size() < 2) return;
  const std::uint8_t* at = payload.data() + 2;
  const std::uint8_t* const end = payload.data() + payload.size();
  std::size_t index = 0;
  for (std::size_t packets = Le16(payload, 0); packets > 0 && end - at >= 2; --packets) {
    index += at[0];
    const std::size_t count = at[1] == 0 ? 256 : at[1];
    at += 2;
    const auto left = static_cast<std::size_t>(end - at);
    if (left < count * 3) {
      apply(index, at, left / 3);
      return;
    }
    apply(index, at, count);
    at += count * 3;
    index += count;
  }
}

}  // namespace viewer
