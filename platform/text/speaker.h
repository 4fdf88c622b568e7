// The PC speaker as the BIOS used it for BEL: beeps are counted here and sounded by the host.
#pragma once

namespace platform {

struct Speaker {
  int pendingBeeps = 0;
  void Beep() { ++pendingBeeps; }
  int TakeBeeps() {
    int beeps = pendingBeeps;
    pendingBeeps = 0;
    return beeps;
  }
};

}  // namespace platform
