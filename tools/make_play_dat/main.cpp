// Writes the kit's animations into a folder: make_play_dat FOLDER.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/fliwriter/fli_writer.h"
#include "tools/make_play_dat/animations.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_play_dat FOLDER\n");
    return 2;
  }
  for (const auto& make : {make_play_dat::Intro, make_play_dat::PlasmaLoop, make_play_dat::BarsLoop}) {
    const make_play_dat::Animation animation = make();
    const std::string path = std::string(argv[1]) + "/" + animation.fileName;
    const fliwriter::Bytes file = fliwriter::EncodeAnimation(animation.frames, animation.speed);
    if (!fliwriter::WriteFile(path, file)) {
      std::fprintf(stderr, "make_play_dat: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
      return 1;
    }
    std::printf("%s: %zu frames, %zu bytes\n", path.c_str(), animation.frames.size(), file.size());
  }
  return 0;
}
