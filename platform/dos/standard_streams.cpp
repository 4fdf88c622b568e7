#include "platform/dos/standard_streams.h"

#include <unistd.h>

namespace platform::dos {

StandardStreams DetectStandardStreams() {
  return StandardStreams{.inputRedirected = isatty(STDIN_FILENO) == 0,
                         .outputRedirected = isatty(STDOUT_FILENO) == 0};
}

}  // namespace platform::dos
