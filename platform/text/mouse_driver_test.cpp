/*
 * Checks the driver's visibility counter, its clamped position and its change mark. The counter
 * cases form a table: DriverAt brings a fresh driver to the starting level through its own calls,
 * one more call is made and the new level is compared. The other tests each take one driver
 * through a sequence, so an expectation there depends on the calls before it.
 */
#include "platform/text/mouse_driver.h"

#include <gtest/gtest.h>

#include <string_view>

namespace platform {
namespace {

enum class Call { Reset, Show, Hide };

// An installed driver whose counter stands at `visibility` (0 or below) after a reset.
MouseDriver DriverAt(int visibility) {
  MouseDriver mouse;
  mouse.Install(2);
  mouse.Reset();
  // The reset leaves -1, so level 0 takes one show, and the loop below then does not run.
  if (visibility == 0) mouse.Show();
  // Counts down from the -1 of the reset: for -3 it hides twice, for -1 not at all.
  for (int level = -1; level > visibility; --level) mouse.Hide();
  return mouse;
}

TEST(MouseDriver, VisibilityCounterTransitions) {
  struct Case {
    int before;
    Call call;
    int after;
  };
  const Case cases[] = {
      {-1, Call::Show, 0},  {0, Call::Show, 0},  // show never raises it above 0
      {-3, Call::Show, -2}, {0, Call::Hide, -1},  {-1, Call::Hide, -2},
      {-5, Call::Hide, -6}, {0, Call::Reset, -1}, {-4, Call::Reset, -1},
  };
  for (const Case& c : cases) {
    MouseDriver mouse = DriverAt(c.before);
    // Ends the test if the setup missed its level, as the result of the call would then prove
    // nothing.
    ASSERT_EQ(mouse.visibility(), c.before);
    switch (c.call) {
      case Call::Reset: mouse.Reset(); break;
      case Call::Show: mouse.Show(); break;
      case Call::Hide: mouse.Hide(); break;
    }
    EXPECT_EQ(mouse.visibility(), c.after) << c.before << " call " << static_cast<int>(c.call);
    EXPECT_EQ(mouse.PointerVisible(), c.after == 0) << c.before << " call " << static_cast<int>(c.call);
  }
}

TEST(MouseDriver, HidesAndShowsNest) {
  MouseDriver mouse;
  mouse.Install(3);
  EXPECT_EQ(mouse.Reset(), 3);
  EXPECT_FALSE(mouse.PointerVisible());
  mouse.Show();
  // The second show is not remembered: the two hides below lead to -2. If it were counted, they
  // would lead to -1 and one show would be enough.
  mouse.Show();
  EXPECT_TRUE(mouse.PointerVisible());
  mouse.Hide();
  mouse.Hide();
  mouse.Show();
  EXPECT_FALSE(mouse.PointerVisible()) << "two hides, then one show";
  mouse.Show();
  EXPECT_TRUE(mouse.PointerVisible());
}

TEST(MouseDriver, WithoutADriverThePointerIsNeverShown) {
  MouseDriver mouse;
  // The counter moves without Install, so at 0 only the installed flag keeps the pointer hidden.
  mouse.Show();
  EXPECT_EQ(mouse.visibility(), 0);
  EXPECT_FALSE(mouse.PointerVisible());
}

TEST(MouseDriver, ResetCentresAndPositionsAreHeldInsideTheScreen) {
  MouseDriver mouse;
  mouse.Install(2);
  // Leaves the centre first, because a new driver already stands at 320, 100 and the reset would
  // show no effect.
  mouse.SetPosition(10, 10);
  mouse.Reset();
  EXPECT_EQ(mouse.x(), 320);
  EXPECT_EQ(mouse.y(), 100);
  struct Case {
    int x, y, heldX, heldY;
  };
  for (const Case& c :
       {Case{-1, -8, 0, 0}, Case{639, 199, 639, 199}, Case{640, 200, 639, 199}, Case{5000, 17, 639, 17}}) {
    mouse.SetPosition(c.x, c.y);
    EXPECT_EQ(mouse.x(), c.heldX) << c.x;
    EXPECT_EQ(mouse.y(), c.heldY) << c.y;
  }
}

TEST(MouseDriver, EveryCallTheDrawingDependsOnRaisesTheChangeMark) {
  MouseDriver mouse;
  mouse.Install(2);
  std::uint64_t seen = mouse.version();
  // Takes the current version as the new mark after comparing, so each expectation covers only the
  // calls since the one before.
  const auto raised = [&] {
    const bool changed = mouse.version() != seen;
    seen = mouse.version();
    return changed;
  };
  mouse.Reset();
  EXPECT_TRUE(raised()) << "reset";
  mouse.Show();
  EXPECT_TRUE(raised()) << "show";
  mouse.Hide();
  EXPECT_TRUE(raised()) << "hide";
  mouse.SetPosition(8, 8);
  EXPECT_TRUE(raised()) << "set position";
  mouse.HostMove(16, 8);
  EXPECT_TRUE(raised()) << "host move";
  mouse.HostButtons(1);
  EXPECT_TRUE(raised()) << "host buttons";
}

}  // namespace
}  // namespace platform
