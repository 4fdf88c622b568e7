// The host contract: whenever the program starts to wait, a host shows exactly the machine's
// state. One table of steps (tests/support/host_contract.h) run on every host and checked after
// each step by what that host itself showed: the scripted host by the state it presented, the
// terminal's text screen and picture through libvterm's cells, the window through its pixels on
// a virtual X server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "platform/host/display/display_host.h"
#include "platform/host/scripted/scripted_host.h"
#include "platform/host/terminal/colors.h"
#include "platform/host/terminal/picture/picture_layout.h"
#include "platform/host/terminal/picture/picture_palette.h"
#include "platform/host/window/window_picture.h"
#include "platform/text/cp437.h"
#include "tests/support/e2e/picture_cells.h"
#include "tests/support/e2e/pty_terminal.h"
#include "tests/support/host_contract.h"
#include "tests/support/window/virtual_display.h"

namespace test_support {
namespace {

using platform::Machine;
using StepList = std::vector<ContractStep>;

// The machine's state at each step's wait, as the program left it: the steps run on a machine
// of the test's own.
std::vector<std::unique_ptr<Machine>> StatesAfterEachStep(const StepList& steps) {
  std::vector<std::unique_ptr<Machine>> states;
  Machine machine;
  PrepareMachine(machine);
  platform::ScriptedHost host(machine);
  for (const ContractStep& step : steps) {
    if (step.input.kind == StepInput::Kind::PointerToCell) {
      machine.mouse.HostMove((step.input.column - 1) * platform::kMouseUnitsPerCell,
                             (step.input.row - 1) * platform::kMouseUnitsPerCell);
    }
    step.act(machine, host);
    states.push_back(std::make_unique<Machine>(machine));
  }
  return states;
}

bool SameCells(const platform::TextScreen& a, const platform::TextScreen& b) {
  for (int row = 1; row <= platform::kTextRows; ++row) {
    for (int column = 1; column <= platform::kTextColumns; ++column) {
      if (a.At(row, column) != b.At(row, column)) return false;
    }
  }
  return true;
}

// The scripted host: every part of what it presented at the wait.
void ExpectShownIsTheMachine(const platform::ShownState& shown, const Machine& machine, const char* step) {
  EXPECT_TRUE(SameCells(shown.screen, machine.screen)) << step;
  EXPECT_EQ(shown.screen.cursor(), machine.screen.cursor()) << step;
  EXPECT_EQ(shown.pointerVisible, machine.mouse.PointerVisible()) << step;
  EXPECT_EQ(shown.pointerX, machine.mouse.x()) << step;
  EXPECT_EQ(shown.pointerY, machine.mouse.y()) << step;
  EXPECT_EQ(shown.mode, machine.vga.mode()) << step;
  EXPECT_TRUE(shown.picture == machine.vga.picture()) << step;
  EXPECT_TRUE(shown.dac == machine.vga.dac.colors()) << step;
}

TEST(HostContract, TheScriptedHostShowsTheMachineAtEveryWait) {
  Machine machine;
  PrepareMachine(machine);
  platform::ScriptedHost host(machine);
  for (const StepList* steps : {&TextSteps(), &PictureSteps()}) {
    for (const ContractStep& step : *steps) {
      if (step.input.kind == StepInput::Kind::PointerToCell) {
        host.MoveMouseToCell(step.input.row, step.input.column);
        host.AwaitInput(platform::Nanoseconds{0});
      }
      step.act(machine, host);
      if (step.input.kind == StepInput::Kind::Key) host.Press(platform::KeyForCharacter('n'));
      host.AwaitInput(platform::Nanoseconds{0});
      ExpectShownIsTheMachine(host.shown(), machine, step.what);
    }
  }
}

// The terminal: the probe runs the steps; after each one the terminal must come to show the
// machine as the step left it, before the key that ends the step's wait is typed.
std::unique_ptr<e2e::PtyTerminal> StartProbe(const char* steps) {
  e2e::LaunchOptions options;
  options.argv = {HOST_CONTRACT_PROBE, steps};
  options.setEnvironment = {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}};
  options.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY"};
  std::string error;
  std::unique_ptr<e2e::PtyTerminal> terminal = e2e::PtyTerminal::Launch(options, error);
  EXPECT_NE(terminal, nullptr) << error;
  return terminal;
}

e2e::Rgb VgaRgb(int color) {
  const platform::terminal::Rgb rgb = platform::terminal::VgaColor(color);
  return {rgb.red, rgb.green, rgb.blue};
}

// The first cell where the terminal's text screen differs from the machine's, the driver's
// pointer drawn inverted; empty when none does and the cursor stands where the machine's does.
std::string TextDifference(const e2e::EmulatedTerminal& screen, const Machine& machine) {
  const int pointerRow = machine.mouse.y() / platform::kMouseUnitsPerCell + 1;
  const int pointerColumn = machine.mouse.x() / platform::kMouseUnitsPerCell + 1;
  for (int row = 1; row <= platform::kTextRows; ++row) {
    for (int column = 1; column <= platform::kTextColumns; ++column) {
      const platform::Cell cell = machine.screen.At(row, column);
      const bool pointer = machine.mouse.PointerVisible() && row == pointerRow && column == pointerColumn;
      const int attribute = pointer ? cell.attribute ^ 0x77 : cell.attribute;
      const e2e::ScreenCell shown = screen.CellAt(row, column);
      if (shown.glyph != platform::DisplayedGlyphOf(cell.code) ||
          shown.foreground != VgaRgb(attribute & 0x0F) ||
          shown.background != VgaRgb((attribute >> 4) & 0x07)) {
        return "cell " + std::to_string(row) + "," + std::to_string(column);
      }
    }
  }
  const platform::HardwareCursor& cursor = machine.screen.cursor();
  if (cursor.visible && (screen.cursorRow() != cursor.row || screen.cursorColumn() != cursor.column))
    return "the cursor at " + std::to_string(screen.cursorRow()) + "," +
           std::to_string(screen.cursorColumn());
  return "";
}

TEST(HostContract, TheTerminalShowsTheTextScreenAtEveryWait) {
  std::unique_ptr<e2e::PtyTerminal> terminal = StartProbe("text");
  ASSERT_NE(terminal, nullptr);
  const auto states = StatesAfterEachStep(TextSteps());
  bool pressed = false;  // the pointer's reports are a drag, as on the menu
  for (std::size_t k = 0; k < TextSteps().size(); ++k) {
    const ContractStep& step = TextSteps()[k];
    const StepInput& input = step.input;
    if (input.kind == StepInput::Kind::PointerToCell) {
      terminal->SendMouse(pressed ? e2e::MouseAction::Drag : e2e::MouseAction::Press, e2e::MouseButton::Left,
                          input.row, input.column);
      pressed = true;
    }
    const Machine& machine = *states[k];
    ASSERT_TRUE(terminal->WaitFor([&machine](const e2e::EmulatedTerminal& screen) {
      return TextDifference(screen, machine).empty();
    })) << step.what
        << ": " << TextDifference(terminal->screen(), machine) << "\n"
        << terminal->screen().Text();
    terminal->Send("n");
  }
  const std::optional<e2e::ExitStatus> status = terminal->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
}

// The first picture cell the terminal shows otherwise than the two pixels it stands for.
std::string PictureDifference(const e2e::EmulatedTerminal& screen, const Machine& machine) {
  namespace picture = platform::terminal::picture;
  constexpr platform::terminal::ColorMode kDepth = platform::terminal::ColorMode::TrueColor;
  const picture::PictureLayout layout = picture::FitPicture({platform::kTextRows, platform::kTextColumns});
  picture::TerminalPalette palette;
  const auto& colors = palette.Map(machine.vga.dac.colors(), kDepth);
  for (int row = 0; row < layout.rows; ++row) {
    for (int column = 0; column < layout.columns; ++column) {
      const e2e::ScreenCell cell = screen.CellAt(layout.top + row + 1, layout.left + column + 1);
      if (e2e::ShownColors(cell, kDepth) !=
          e2e::PictureCellColors(layout, colors, machine.vga.picture(), row, column))
        return "picture cell " + std::to_string(row) + "," + std::to_string(column);
    }
  }
  return "";
}

TEST(HostContract, TheTerminalShowsThePictureAtEveryWait) {
  std::unique_ptr<e2e::PtyTerminal> terminal = StartProbe("picture");
  ASSERT_NE(terminal, nullptr);
  const auto states = StatesAfterEachStep(PictureSteps());
  for (std::size_t k = 0; k < PictureSteps().size(); ++k) {
    const Machine& machine = *states[k];
    ASSERT_TRUE(terminal->WaitFor([&machine](const e2e::EmulatedTerminal& screen) {
      return PictureDifference(screen, machine).empty();
    })) << PictureSteps()[k].what
        << ": " << PictureDifference(terminal->screen(), machine);
    terminal->Send("n");
  }
  const std::optional<e2e::ExitStatus> status = terminal->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
}

// Source pixels whose window pixel, at the centre of their scaled block, has another colour.
int Mismatches(const platform::window::Screenshot& shot, const platform::Vga& vga) {
  const platform::window::ArgbPalette palette = platform::window::WidenDac(vga.dac.colors());
  int wrong = 0;
  for (int y = 0; y < platform::kPictureHeight; y += 2) {
    for (int x = 0; x < platform::kPictureWidth; x += 2) {
      const int wx = (2 * x + 1) * shot.width / (2 * platform::kPictureWidth);
      const int wy = (2 * y + 1) * shot.height / (2 * platform::kPictureHeight);
      wrong += shot.At(wx, wy) != (palette[vga.picture()[y * platform::kPictureWidth + x]] & 0xFFFFFF);
    }
  }
  return wrong;
}

TEST(HostContract, TheWindowShowsThePictureAtEveryWait) {
  std::optional<platform::window::VirtualDisplay> display = platform::window::VirtualDisplay::Start();
  if (!display) GTEST_SKIP() << "Xvfb is not installed";
  setenv("DISPLAY", display->name().c_str(), 1);
  constexpr const char* kTitle = "host contract";
  std::string refusal;
  std::unique_ptr<platform::window::WindowDisplay> window =
      platform::window::WindowDisplay::Open(kTitle, refusal);
  unsetenv("DISPLAY");
  ASSERT_NE(window, nullptr) << refusal;
  Machine machine;
  PrepareMachine(machine);
  platform::display::DisplayHost host(machine, nullptr, {.window = std::move(window), .picture = nullptr});
  for (const ContractStep& step : PictureSteps()) {
    step.act(machine, host);
    host.AwaitInput(platform::Nanoseconds{0});
    std::optional<platform::window::WindowGeometry> geometry;
    for (int attempt = 0; attempt < 100 && !geometry; ++attempt)
      geometry = platform::window::FindWindow(display->name(), kTitle);
    ASSERT_TRUE(geometry.has_value()) << step.what;
    const std::optional<platform::window::Screenshot> shot =
        platform::window::Grab(display->name(), geometry->x, geometry->y, geometry->width, geometry->height);
    ASSERT_TRUE(shot.has_value()) << step.what;
    EXPECT_EQ(Mismatches(*shot, machine.vga), 0) << step.what << ": of 16,000 sampled pixels";
  }
}

}  // namespace
}  // namespace test_support
