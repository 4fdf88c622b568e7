// For tests only: small stand-in screens of the kit written into the current directory, the
// worked-example answers of each role and the record files they must give.
#pragma once

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/role.h"
#include "platform/text/pc_keys.h"

namespace application::testing {

inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stand-ins for the kit's screens, marked so a test can tell which one is showing, with a
// few characters where the menu's shadow and the first patch's shadow fall.
inline void WriteStandInScreens() {
  WriteFile("qorvstrt.ans", "START SCREEN");
  std::string bar = "MENU SCREEN\x1B[3;5Hx\x1B[5;1H12345\x1B[22;31H" + std::string(21, '\xB0');
  for (int row = 18; row <= 21; ++row) {
    bar += "\x1B[" + std::to_string(row) + ";51H\xB1";
  }
  WriteFile("qorvbar.ans", bar);
  WriteFile("qorvapp.ans", "FORM SCREEN");
  WriteFile("qorvdone.ans", "DONE SCREEN");
  WriteFile("qorvend.ans", "\x1B[20;1HEND SCREEN\r\n");
}

// One role's worked example: the keys that choose it at the menu, the answers of the
// thirteen steps in order, and the record's thirteen line texts.
struct WorkedExample {
  Role role;
  std::vector<platform::KeyCode> menuKeys;
  std::array<std::vector<std::string>, 13> answers;
  std::array<std::string, 13> lines;
  std::size_t fileSize;
};

inline std::string RecordBytes(const std::array<std::string, 13>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += "\"" + line + "\"\r\n";
  }
  return bytes;
}

inline std::vector<WorkedExample> WorkedExamples() {
  using platform::keys::kDown;
  using platform::keys::kEnter;
  using platform::keys::kUp;
  return {
      {Role::artist,
       {kEnter},
       // clang-format off
       {{{"Dusk"}, {"Ann Lee"}, {"19"}, {"03-14-76"}, {"DK"}, {"555-555-0100"}, {"4"}, {"6"},
         {"ansi and rip"}, {"Night Owl", "The Attic"}, {"Kilo", "Nova", "Pike"}, {"3"},
         // clang-format on
         {"uiet", "dd", "aw", "ivid"}}},
       {"Handle: Dusk", "Real Name: Ann Lee", "Age: 19", "D.O.B.: 03-14-76", "2-letter abbreviation: DK",
        "Phone number: 555-555-0100", "Years BBS'ing: 4", "Years of art experience: 6",
        "Dusk specializes in: ansi and rip", "Dusk has accounts on Night Owl & The Attic",
        "Dusk has heard of Kilo, Nova, & Pike", "Quantity of Quality pieces per month: 3",
        "QOrV -- Quiet Odd raw Vivid"},
       375},
      {Role::musician,
       {kDown, kEnter},
       // clang-format off
       {{{"Reed"}, {"Tom Hart"}, {"17"}, {"11-02-78"}, {"RD"}, {"555-555-0142"}, {"2"}, {"5"},
         {"mod and wav"}, {"Sound Hole", "Bass Camp"}, {"Kilo", "Nova", "Pike"}, {"2"},
         // clang-format on
         {"ueen", "pera", "hythm", "erse"}}},
       {"Handle: Reed", "Real Name: Tom Hart", "Age: 17", "D.O.B.: 11-02-78", "2-letter abbreviation: RD",
        "Phone number: 555-555-0142", "Years BBS'ing: 2", "Years of experience: 5",
        "Reed specializes in: mod and wav", "Reed has accounts on Sound Hole & Bass Camp",
        "Reed has heard of Kilo, Nova, & Pike", "Quantity of Quality pieces per month: 2",
        "QOrV -- Queen Opera rhythm Verse"},
       377},
      {Role::programmer,
       {kUp, kEnter},
       // clang-format off
       {{{"Byte"}, {"Sam Cole"}, {"21"}, {"07-30-74"}, {"BT"}, {"555-555-0177"}, {"5"}, {"3"},
         {"most of those"}, {"Core Dump", "Stack"}, {"Kilo", "Nova", "Pike"}, {"yes"},
         // clang-format on
         {"uick", "ptimal", "obust", "alid"}}},
       {"Handle: Byte", "Real Name: Sam Cole", "Age: 21", "D.O.B.: 07-30-74", "2-letter abbreviation: BT",
        "Phone number: 555-555-0177", "Years BBS'ing: 5", "Years of experience: 3",
        "Byte programs with: most of those", "Byte has accounts on Core Dump & Stack",
        "Byte has heard of Kilo, Nova, & Pike", "Available to program at our disposal: yes",
        "QOrV -- Quick Optimal robust Valid"},
       377},
  };
}

// Names the parameterised cases by the role tag.
inline std::string TagOfExample(const ::testing::TestParamInfo<WorkedExample>& example) {
  return TextsOf(example.param.role).tag;
}

}  // namespace application::testing
