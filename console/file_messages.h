// The failure messages of the record file's operations, worded from the error kinds DOS and
// its critical-error handler reported.
#pragma once

#include <string_view>

#include "platform/dos/files.h"

namespace console {

// The message for a file operation that failed with `error` (not DosError::None).
std::string_view FileErrorMessage(platform::dos::DosError error);

}  // namespace console
