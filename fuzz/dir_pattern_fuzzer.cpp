// Patterns and names of the interpreter's dir command: the wildcard matcher and the listing's
// columns with any bytes in either. The input is a pattern, a zero byte, then names split at
// zero bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dir_listing.h"

namespace {

// Collects the listing, names and text alike.
class ListingText final : public platform::dos::ConsoleIo {
 public:
  void Write(std::string_view bytes) override { text += bytes; }
  void WriteGlyphs(std::string_view codes) override { text += codes; }
  platform::dos::LineRead ReadLine(std::string&) override { return platform::dos::LineRead::End; }
  void Clear() override {}
  std::string_view LineEnd() const override { return "\r\n"; }
  std::string text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto end = input.find('\0');
  const std::string_view pattern = input.substr(0, end);
  std::vector<platform::dos::DirEntry> entries;
  for (auto start = end; start != std::string_view::npos && start < input.size();) {
    const auto next = input.find('\0', start + 1);
    const std::string_view name =
        input.substr(start + 1, next == std::string_view::npos ? next : next - start - 1);
    entries.push_back({std::string(name), name.size() % 2 == 0, name.size() * 1000003u, {}});
    if (platform::dos::MatchesPattern("*", name) != true) std::abort();
    start = next;
  }
  ListingText listing;
  platform::dos::DirListing(pattern, "/kit", entries, 1234567, listing);
  if (listing.text.find("Directory of C:\\kit") == std::string::npos) std::abort();
  return 0;
}
