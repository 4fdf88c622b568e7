// The kit's five ANSI screens, drawn cell by cell for the cells the program writes over them.
#pragma once

#include <string_view>
#include <vector>

#include "platform/text/text_screen.h"
#include "tools/kitgen/ansi_encoder.h"

namespace kitgen {

struct KitScreen {
  std::string_view fileName;
  std::string_view title;  // for the SAUCE record
  platform::TextScreen art;
  ScreenEnd end;
};

KitScreen StartScreen();  // qorvstrt.ans
KitScreen MenuScreen();   // qorvbar.ans
KitScreen FormScreen();   // qorvapp.ans
KitScreen DoneScreen();   // qorvdone.ans
KitScreen EndScreen();    // qorvend.ans

}  // namespace kitgen
