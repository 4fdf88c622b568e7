// For tests: whether a name has the records folder's form, "20261224T095004Z-artist-<16 hex>.art",
// with the role's own extension.
#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

#include "web/record_store.h"

namespace web::testing {

inline bool IsRecordName(std::string_view name) {
  const auto digits = [&](std::size_t from, std::size_t count) {
    return std::all_of(name.begin() + from, name.begin() + from + count,
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  };
  // The length is tested first, so the indexing after it stays inside the name. The fixed part is
  // 8 digits, T, 6 digits and "Z-": 8 + 1 + 6 + 2 = 17.
  if (name.size() < 17 || !digits(0, 8) || name[8] != 'T' || !digits(9, 6) || name.substr(15, 2) != "Z-") {
    return false;
  }
  for (const RecordFile& file : kRecordFiles) {
    const std::string_view extension = file.fileName.substr(file.fileName.rfind('.'));
    // For the role "artist", random is 17 + 6 + 1 = 24, the hex digits fill 24 to 39 and the
    // extension starts at 40. The exact length, checked first, keeps these positions in range.
    const std::size_t role = 17, random = role + file.role.size() + 1;
    if (name.size() == random + 16 + extension.size() && name.substr(role, file.role.size()) == file.role &&
        name[random - 1] == '-' && name.substr(random + 16) == extension &&
        std::all_of(name.begin() + random, name.begin() + random + 16, [](char c) {
          return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
        })) {
      return true;
    }
  }
  return false;
}

}  // namespace web::testing
