// A visitor's folder: made fresh under the work folder, holding only the kit's files for its
// program (the form's five screens, or the viewer's animations), and removed with everything
// in it when the session ends. Folders left by a crash are found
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

// The intro the viewer plays first; the other animations are the kit's *.fli files.
inline constexpr std::string_view kIntro = "play.dat";

struct KitFile {
  std::string name;
  std::string bytes;
};

// The files' bytes, read once at start so every session gets the same kit.
using KitFiles = std::vector<KitFile>;

bool LoadKitScreens(const std::string& kitFolder, KitFiles& screens, std::string& error);

// The intro and every regular *.fli file of the kit folder (any case), by name.
bool LoadKitAnimations(const std::string& kitFolder, KitFiles& animations, std::string& error);

// The new folder's path, or empty with `error` set.
std::string MakeSessionFolder(const std::string& workFolder, const KitFiles& files, std::string& error);

void RemoveSessionFolder(const std::string& folder);

std::vector<std::string> LeftoverSessionFolders(const std::string& workFolder);

}  // namespace web
