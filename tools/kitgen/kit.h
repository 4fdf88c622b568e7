// The kit's ANSI screens as file contents: each drawn screen encoded for the console device,
// followed by Ctrl+Z and its SAUCE record.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kitgen {

struct KitFile {
  std::string name;
  std::string bytes;
};

// All five screens in the order the program shows them; nothing, with the reason in `error`,
// when a drawing cannot be typed safely.
std::optional<std::vector<KitFile>> BuildKit(std::string& error);

}  // namespace kitgen
