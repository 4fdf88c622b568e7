// kitgen: draws the kit's five ANSI screens and writes them into a folder.
//   kitgen KIT_FOLDER
#include <fstream>
#include <iostream>
#include <string>

#include "entry/command_line.h"
#include "tools/kitgen/kit.h"

namespace {

constexpr entry::Program kProgram{
    .name = "kitgen",
    .synopsis = "usage: kitgen KIT_FOLDER\n",
    .description =
        "Draws the kit's five ANSI screens (qorvstrt.ans, qorvapp.ans, qorvbar.ans,\n"
        "qorvdone.ans, qorvend.ans) and writes them into KIT_FOLDER.\n",
};

}  // namespace

int main(int argc, char** argv) {
  const entry::CommandLine line =
      entry::TakeOperands(kProgram, entry::Arguments(argc, argv), 1, std::cout, std::cerr);
  // A set status ends the run before any drawing, so the code below relies on its absence to mean
  // that arguments[0] exists.
  if (line.exitStatus) return *line.exitStatus;
  const std::vector<std::string>& arguments = line.operands;
  std::string error;
  // All screens are built before the first file is opened, so a failed build leaves the folder
  // untouched.
  std::optional<std::vector<kitgen::KitFile>> files = kitgen::BuildKit(error);
  if (!files) {
    std::cerr << "kitgen: " << error << "\n";
    return 1;
  }
  for (const kitgen::KitFile& file : *files) {
    std::string path = arguments[0] + "/" + file.name;
    std::ofstream out(path, std::ios::binary);
    out << file.bytes;
    // Flushing pushes buffered bytes out, so a late write error shows here. A failed open is
    // caught too, since the stream stays failed. Files written earlier in the loop remain.
    if (!out.flush()) {
      std::cerr << "kitgen: cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}
