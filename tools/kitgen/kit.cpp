/*
 * Builds the kit's files in memory. BuildKit goes through the five screens in a fixed order, and
 * BuildScreen encodes each one and appends its SAUCE trailer. The first screen that fails ends the
 * run, so the caller gets the full set or nothing.
 */
#include "tools/kitgen/kit.h"

#include "tools/kitgen/sauce.h"
#include "tools/kitgen/screens.h"

namespace kitgen {
namespace {

// A fixed date, so every run of the generator makes the same bytes.
constexpr std::string_view kReleaseDate = "19950301";

std::optional<KitFile> BuildScreen(const KitScreen& screen, std::string& error) {
  std::optional<std::string> picture = EncodeAnsi(screen.art, screen.end, error);
  if (!picture) {
    // The encoder's reason names only a place or rule, so the file name is put in front.
    error = std::string(screen.fileName) + ": " + error;
    return std::nullopt;
  }
  SauceFields fields{screen.title, "QOrV", "QOrV", kReleaseDate};
  // The size passed on is that of the picture alone, taken before the trailer is appended.
  std::string trailer = SauceTrailer(fields, static_cast<std::uint32_t>(picture->size()));
  return KitFile{std::string(screen.fileName), *picture + trailer};
}

}  // namespace

std::optional<std::vector<KitFile>> BuildKit(std::string& error) {
  std::vector<KitFile> files;
  for (const KitScreen& screen : {StartScreen(), MenuScreen(), FormScreen(), DoneScreen(), EndScreen()}) {
    std::optional<KitFile> file = BuildScreen(screen, error);
    if (!file) return std::nullopt;
    files.push_back(std::move(*file));
  }
  return files;
}

}  // namespace kitgen
