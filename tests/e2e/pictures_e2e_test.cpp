// The pictures in docs/ show what a terminal shows: each screen of the tour
// that keys alone reach, drawn by the real program on a pseudo-terminal after
// the same keys, agrees cell for cell with the screen the pictures are drawn
// from.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/screen_tour.h"
#include "tests/support/terminal_harness.h"

namespace codavert::e2e {
namespace {

TEST(PicturesE2eTest, TheTerminalShowsEachScreenOfTheTour) {
  int compared = 0;
  for (const testing::TourStop& stop : testing::ScreenTour()) {
    if (stop.setup != testing::TourSetup::kKeysOnly) continue;
    SCOPED_TRACE(stop.name);
    PtySession s;
    ASSERT_TRUE(WaitForStartScreen(s)) << s.Dump();
    std::string typed;
    for (const std::string& k : stop.keys) typed += k;
    s.Send(typed);
    EXPECT_EQ(WaitForScreen(s, testing::TourScreen(stop)), "");
    ++compared;
  }
  EXPECT_GE(compared, 8);
}

}  // namespace
}  // namespace codavert::e2e
