/*
 * Looks up a failure code's text by position, so the table's order must follow the codes'
 * numbering.
 */
#include "viewer/fli_status.h"

#include <array>

namespace viewer {

std::string_view FliStatusMessage(FliStatus status) {
  static constexpr std::array<std::string_view, 10> kMessages = {
      "Unclassified error.",    "Not enough memory",          "File specified dosen't exist",
      "Can't create file",      "File is not the right type", "File damaged internally",
      "File isn't 320x200",     "Not all of file is there",   "Couldn't write all of file",
      "Error during file seek",
  };
  // Keeps the index inside the table: -1 gives 0 and -10 gives 9, but success, 0, would give -1.
  if (status > -1 || status < -10) return {};
  return kMessages[static_cast<std::size_t>(-status - 1)];
}

}  // namespace viewer
