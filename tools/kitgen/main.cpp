// kitgen: draws the kit's five ANSI screens and writes them into a folder.
//   kitgen KIT_FOLDER
#include <fstream>
#include <iostream>
#include <string>

#include "tools/kitgen/kit.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kitgen KIT_FOLDER\n";
    return 2;
  }
  std::string error;
  std::optional<std::vector<kitgen::KitFile>> files = kitgen::BuildKit(error);
  if (!files) {
    std::cerr << "kitgen: " << error << "\n";
    return 1;
  }
  for (const kitgen::KitFile& file : *files) {
    std::string path = std::string(argv[1]) + "/" + file.name;
    std::ofstream out(path, std::ios::binary);
    out << file.bytes;
    if (!out.flush()) {
      std::cerr << "kitgen: cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}
