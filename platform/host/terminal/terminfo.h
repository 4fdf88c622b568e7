// What the terminfo database says of the terminal named by TERM, where terminals differ.
#pragma once

namespace platform::terminal {

struct TerminfoFacts {
  bool directColor = false;       // the RGB or Tc capability: 24-bit colour
  int colors = -1;                // the colour count, -1 when unknown
  bool known = false;             // the database has the terminal
  bool cursorAddressing = false;  // the cup capability: the cursor moves to any cell
};

// Empty facts when TERM is unset or not in the database.
TerminfoFacts ReadTerminfo(const char* term, int fd);

}  // namespace platform::terminal
