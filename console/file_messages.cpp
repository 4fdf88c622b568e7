/*
 * Translates a DOS error kind into the failure message text; the views refer to string literals,
 * so they stay valid for the whole run.
 */
#include "console/file_messages.h"

namespace console {

std::string_view FileErrorMessage(platform::dos::DosError error) {
  using platform::dos::DosError;
  switch (error) {
    case DosError::FileNotFound:  // a name that cannot be created is a path that is not there
    case DosError::PathNotFound: return "Path not found";
    case DosError::AccessDenied: return "Path/File access error";
    case DosError::SharingViolation:
    case DosError::WriteProtected: return "Permission denied";
    case DosError::TooManyFiles: return "Too many files";
    case DosError::InvalidHandle: return "Bad file name or number";
    case DosError::DiskFull: return "Disk full";
    case DosError::NotReady: return "Disk not ready";
    case DosError::UnknownMedia: return "Disk-media error";
    case DosError::WriteFault: return "Device fault";
    case DosError::NoSuchUnit: return "Device unavailable";
    // These kinds leave the switch for the general message below. Without a default label the
    // compiler can warn when a new enumerator has no case.
    case DosError::None:
    case DosError::IoError: break;
  }
  return "Device I/O error";
}

}  // namespace console
