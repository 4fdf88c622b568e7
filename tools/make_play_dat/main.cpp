// Writes the kit's animations into a folder: make_play_dat FOLDER.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "entry/command_line.h"
#include "tools/fliwriter/fli_writer.h"
#include "tools/make_play_dat/animations.h"

namespace {

constexpr entry::Program kProgram{
    .name = "make_play_dat",
    .synopsis = "usage: make_play_dat FOLDER\n",
    .description =
        "Writes the kit's animations into FOLDER: the intro play.dat and the sample loops\n"
        "plasma.fli and bars.fli, and says how many frames and bytes each one has.\n",
};

}  // namespace

int main(int argc, char** argv) {
  // The 1 goes with the single FOLDER operand; arguments[0] below relies on that operand being
  // present once exitStatus is empty.
  const entry::CommandLine line =
      entry::TakeOperands(kProgram, entry::Arguments(argc, argv), 1, std::cout, std::cerr);
  if (line.exitStatus) return *line.exitStatus;
  const std::vector<std::string>& arguments = line.operands;
  // The three makers have the same type, which the braced list needs to deduce its element type,
  // so an added maker must match it. One animation is built, encoded and written before the next
  // is made.
  for (const auto& make : {make_play_dat::Intro, make_play_dat::PlasmaLoop, make_play_dat::BarsLoop}) {
    const make_play_dat::Animation animation = make();
    const std::string path = arguments[0] + "/" + animation.fileName;
    const fliwriter::Bytes file = fliwriter::EncodeAnimation(animation.frames, animation.speed);
    // The first failed write ends the run with status 1; files from earlier passes stay in the
    // folder.
    if (!fliwriter::WriteFile(path, file)) {
      std::cerr << "make_play_dat: cannot write " << path << ": " << std::strerror(errno) << "\n";
      return 1;
    }
    std::cout << path << ": " << animation.frames.size() << " frames, " << file.size() << " bytes\n";
  }
  return entry::OutputStatus(kProgram, std::cout, std::cerr);
}
