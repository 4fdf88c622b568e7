/*
 * Turns a worked example into an ordered script of what must be on the screen and which bytes to
 * type then: start, menu, confirmation, one cue per form step, closing. The wording comes from the
 * application's own tables, so a changed question changes its cue too. CueShows is the other half:
 * it tests one cue against an emulated terminal.
 */
#include "tests/support/web/form_cues.h"

#include "application/form_tables.h"

namespace web::testing {
namespace {

// Keys other than up and down become a carriage return.
std::string KeyBytes(platform::KeyCode key) {
  switch (key) {
    case platform::keys::kUp: return "\x1b[A";
    case platform::keys::kDown: return "\x1b[B";
    default: return "\r";
  }
}

// A step's last line with something on it: once it shows, the step reads its answers.
const application::ScreenWrite& LastQuestionLine(const application::FormStep& step) {
  // Searches from the end, skipping writes that are empty or only spaces. The fallback to the
  // first write needs a step with at least one write.
  for (auto write = step.writes.rbegin(); write != step.writes.rend(); ++write) {
    if (write->text.find_first_not_of(' ') != std::string::npos) return *write;
  }
  return step.writes.front();
}

}  // namespace

std::vector<Cue> FormCues(const application::testing::WorkedExample& example) {
  const application::RoleTexts& texts = application::TextsOf(example.role);
  std::string menuKeys;
  for (const platform::KeyCode key : example.menuKeys) menuKeys += KeyBytes(key);
  std::vector<Cue> cues = {
      {CueKind::Start, 25, "", "\r"},
      {CueKind::Menu, 18, "apply as artist", menuKeys},
      {CueKind::Confirm, 9, texts.confirmLine, "yes\r"},
  };
  const std::vector<application::FormStep> form = application::FormOf(example.role);
  for (std::size_t s = 0; s < form.size(); ++s) {
    const application::ScreenWrite& cue = LastQuestionLine(form[s]);
    std::string keys;
    // Each answer ends with its own return: "a" and "b" are typed as "a\rb\r". The example needs
    // an entry in answers for each step of the form.
    for (const std::string& answer : example.answers[s]) keys += answer + "\r";
    cues.push_back({CueKind::Step, cue.row, cue.text, keys});
  }
  cues.push_back({CueKind::Closing, 9, texts.tag, "\r"});
  return cues;
}

bool CueShows(const Cue& cue, const e2e::EmulatedTerminal& screen) {
  // The start cue has an empty text, which a search would find in any row, so the cursor's resting
  // place is the sign instead.
  if (cue.kind == CueKind::Start) {
    return screen.cursorVisible() && screen.cursorRow() == 25 && screen.cursorColumn() == 79;
  }
  return screen.RowText(cue.row).find(cue.text) != std::string::npos;
}

const char* NameOf(CueKind kind) {
  switch (kind) {
    case CueKind::Start: return "start";
    case CueKind::Menu: return "menu";
    case CueKind::Confirm: return "confirm";
    case CueKind::Closing: return "closing";
    case CueKind::Step: break;
  }
  return "step";
}

}  // namespace web::testing
