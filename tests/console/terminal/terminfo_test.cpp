// The terminfo reader: one reading of an entry gives the renderer's
// capabilities and the key strings, standard and extended ones, and leaves
// the entry another user made current alone.
#include "console/terminal/terminfo.h"

#include <gtest/gtest.h>

#include <string>

namespace codavert {
namespace {

TEST(TerminfoTest, ReadsTheKeyStringsOfTheEntry) {
  struct KeyCase {
    const char* term;
    const char* capability;
    std::string want;  // "" when the entry has no such key
  } cases[] = {
      {"xterm-256color", "kf1", "\x1bOP"},
      {"xterm-256color", "kbs", "\x7f"},
      {"xterm-256color", "kUP5", "\x1b[1;5A"},  // extended
      {"xterm-256color", "kDC5", "\x1b[3;5~"},  // extended
      {"vt220", "kbs", "\b"},
      {"linux", "kcbt", "\x1b\t"},
      {"rxvt", "kLFT5", "\x1bOd"},
      {"vt220", "kUP5", ""},
      {"no-such-terminal-type", "kf1", ""},
      {"", "kf1", ""},
  };
  for (const auto& c : cases) {
    const KeyStrings keys = LoadKeyStrings(c.term);
    const auto it = keys.find(c.capability);
    EXPECT_EQ(it != keys.end() ? it->second : "", c.want) << c.term << " " << c.capability;
  }
  // Only keys: no output capability comes along.
  for (const auto& [name, value] : LoadKeyStrings("xterm-256color")) {
    EXPECT_EQ(name[0], 'k') << name;
    EXPECT_FALSE(value.empty()) << name;
  }
}

TEST(TerminfoTest, OneReadingGivesCapabilitiesAndKeys) {
  const TerminalEntry entry = LoadTerminalEntry("xterm-256color", "");
  EXPECT_EQ(entry.keys, LoadKeyStrings("xterm-256color"));
  EXPECT_EQ(entry.caps.acsc, LoadTermCaps("xterm-256color", "").acsc);
  EXPECT_EQ(entry.caps.color, ColorMode::kAnsi16);
}

}  // namespace
}  // namespace codavert

// <term.h> defines many short macros, so it comes after everything else.
#include <term.h>

namespace codavert {
namespace {

TEST(TerminfoTest, LeavesTheCurrentTerminfoEntryAlone) {
  int status = 0;
  ASSERT_EQ(setupterm("vt220", -1, &status), 0);
  TERMINAL* const before = cur_term;
  (void)LoadKeyStrings("xterm-256color");
  (void)LoadTerminalEntry("xterm-256color", "");
  EXPECT_THROW(LoadTerminalEntry("no-such-terminal-type", ""), TerminalUnavailable);
  EXPECT_EQ(cur_term, before);
  EXPECT_STREQ(tigetstr(const_cast<char*>("kbs")), "\b");
  del_curterm(before);
}

}  // namespace
}  // namespace codavert
