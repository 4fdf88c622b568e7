// A working folder for fuzz targets that open files by name: made once per process in memory
// (/dev/shm when there is one), entered, and removed when the process ends normally.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// Enters the process's scratch folder, made on the first call; with `withKit` the kit's screens
// are copied into it then.
void EnterScratchFolder(bool withKit);

void WriteFile(const std::string& name, std::string_view bytes);

}  // namespace fuzz
