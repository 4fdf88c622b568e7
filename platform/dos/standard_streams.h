// Whether DOS standard input and output are the console or redirected to a file or pipe.
#pragma once

namespace platform::dos {

struct StandardStreams {
  bool inputRedirected = false;
  bool outputRedirected = false;
};

// Reads the state of file descriptors 0 and 1 of this process.
StandardStreams DetectStandardStreams();

}  // namespace platform::dos
