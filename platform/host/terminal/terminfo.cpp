#include "platform/host/terminal/terminfo.h"

// ncurses' terminfo header defines many short macros; it comes last and stays in this file.
#include <curses.h>
#include <term.h>

namespace platform::terminal {

TerminfoFacts ReadTerminfo(const char* term, int fd) {
  TerminfoFacts facts;
  if (term == nullptr || *term == '\0') return facts;
  int status = 0;
  if (setupterm(term, fd, &status) != OK) return facts;
  facts.known = true;
  const char* cursorAddress = tigetstr("cup");
  facts.cursorAddressing = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
  facts.directColor = tigetflag("RGB") > 0 || tigetflag("Tc") > 0 || tigetnum("RGB") > 0;
  facts.colors = tigetnum("colors");
  del_curterm(cur_term);
  return facts;
}

}  // namespace platform::terminal
