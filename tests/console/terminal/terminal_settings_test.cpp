// The terminal's settings read from the environment's texts.
#include "console/terminal/terminal_settings.h"

#include <gtest/gtest.h>

namespace codavert {
namespace {

// ESCDELAY: a whole number of milliseconds, capped however many digits it
// has; anything else leaves the default.
TEST(TerminalSettingsTest, EscDelayIsAWholeNumberCappedAtTheLongestWait) {
  struct Case {
    const char* escdelay;
    int ms;
  };
  const Case cases[] = {
      {"", kEscWaitMs},
      {"0", 0},
      {"000", 0},
      {"800", 800},
      {"0000000000000800", 800},
      {"10000", kMaxEscWaitMs},
      {"10001", kMaxEscWaitMs},
      {"999999", kMaxEscWaitMs},
      {"99999999999999999999", kMaxEscWaitMs},
      {"abc", kEscWaitMs},
      {"-5", kEscWaitMs},
      {"12a", kEscWaitMs},
      {" 80", kEscWaitMs},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscWaitMs(c.escdelay), c.ms) << "'" << c.escdelay << "'";
  }
}

}  // namespace
}  // namespace codavert
