/*
 * Passes the command-line arguments after the program name to flidump::Run.
 */
#include <iostream>

#include "tools/flidump/flidump.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return flidump::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
