// flidump: reads an FLI file with the viewer's engine, without a display or any waiting, and
// lists its records, writes every decoded picture and colour map, or decodes it as looping
// playback would and reports the rate.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace flidump {

// Runs the tool on its arguments (without the program name); returns the exit status.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace flidump
