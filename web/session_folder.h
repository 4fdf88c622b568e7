// A visitor's folder: made fresh under the work folder, holding only the kit's five screens,
// and removed with everything in it when the session ends. Folders left by a crash are found
// by their prefix at the next start.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace web {

inline constexpr std::array<std::string_view, 5> kKitScreens = {"qorvstrt.ans", "qorvbar.ans", "qorvapp.ans",
                                                                "qorvdone.ans", "qorvend.ans"};
inline constexpr std::string_view kSessionPrefix = "session-";

// The screens' bytes, read once at start so every session gets the same kit.
struct KitScreens {
  std::array<std::string, kKitScreens.size()> bytes;
};

bool LoadKitScreens(const std::string& kitFolder, KitScreens& screens, std::string& error);

// The new folder's path, or empty with `error` set.
std::string MakeSessionFolder(const std::string& workFolder, const KitScreens& screens, std::string& error);

void RemoveSessionFolder(const std::string& folder);

std::vector<std::string> LeftoverSessionFolders(const std::string& workFolder);

}  // namespace web
