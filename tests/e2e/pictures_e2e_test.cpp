// The pictures in docs/ show what a terminal shows: each screen of the tour
// that keys alone reach, drawn by the real program on a pseudo-terminal after
// the same keys, agrees cell for cell with the screen the pictures are drawn
// from; and codavert --screen prints those screens.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "app/tour/screen_tour.h"
#include "console/model/screen_text.h"
#include "tests/support/program_harness.h"
#include "tests/support/terminal_harness.h"

namespace codavert::e2e {
namespace {

TEST(PicturesE2eTest, TheTerminalShowsEachScreenOfTheTour) {
  int compared = 0;
  for (const TourStop& stop : ScreenTour()) {
    if (!stop.same_on_terminal) continue;
    SCOPED_TRACE(stop.name);
    LaunchOptions launch;
    launch.args = TourArguments(stop);
    PtySession s(launch);
    ASSERT_TRUE(WaitForStartScreen(s)) << s.Dump();
    std::string typed;
    for (const std::string& k : stop.keys) typed += k;
    s.Send(typed);
    EXPECT_EQ(WaitForScreen(s, TourScreen(stop, testing::ShippedDataDir(), kPictureDirectory)), "");
    ++compared;
  }
  EXPECT_GE(compared, 8);
}

// What the program writes to standard output (a pipe) with these arguments.
std::string ProgramOutput(const std::string& args) {
  const std::string command = "CODAVERT_DATADIR='" + testing::ShippedDataDir() + "' '" +
                              CODAVERT_BIN + "' " + args + " </dev/null";
  return testing::CommandOutput(command);
}

TEST(PicturesE2eTest, TheScreenOptionPrintsAScreenOfTheTourInEachFormat) {
  for (std::string_view name : {"entry", "hex-chart"}) {
    SCOPED_TRACE(name);
    const TourStop& stop = *FindTourStop(name);
    const Screen screen = TourScreen(stop, testing::ShippedDataDir());
    const std::string option = "--screen=" + std::string(name);
    EXPECT_EQ(ProgramOutput(option), ScreenText(screen));
    EXPECT_EQ(ProgramOutput(option + " --format=text"), ScreenText(screen));
    EXPECT_EQ(ProgramOutput(option + " --format=ansi"), ScreenText(screen, TextAttributes::kAnsi));
    EXPECT_EQ(ProgramOutput(option + " --format=svg"), TourPicture(stop, screen));
  }
}

}  // namespace
}  // namespace codavert::e2e
