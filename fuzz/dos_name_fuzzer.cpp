// File names as the file system hands them (any bytes, broken UTF-8 included) to the DOS name
// rules: the code page 437 form has a byte per character and comes back from the file system's
// spelling of it unchanged, and a name is the same as itself whatever its case.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/dos/dos_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const std::string dos = platform::dos::DosName(name);
  if (dos.size() > name.size()) std::abort();
  std::string slashes = dos;
  for (char& c : slashes) c = c == '\\' ? '/' : c;
  if (platform::dos::DosName(platform::dos::FileSystemName(dos)) != slashes) std::abort();
  if (!platform::dos::SameNameIgnoringCase(dos, dos)) std::abort();
  return 0;
}
