// The terminfo reader: one reading of an entry gives the renderer's
// capabilities and the key strings, standard and extended ones, and leaves
// the entry another user made current alone.
#include "console/terminal/terminfo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/key_strings.h"
#include "tests/support/test_terminfo.h"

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
    const KeyStrings keys = testing::KeyStringsOf(c.term);
    const auto it = keys.find(c.capability);
    EXPECT_EQ(it != keys.end() ? it->second : "", c.want) << c.term << " " << c.capability;
  }
  // Only keys: no output capability comes along.
  for (const auto& [name, value] : testing::KeyStringsOf("xterm-256color")) {
    EXPECT_EQ(name[0], 'k') << name;
    EXPECT_FALSE(value.empty()) << name;
  }
}

// What the renderer may use of each terminal type, or why it is refused.
TEST(TerminfoTest, StringsThatAreNotTheAnsiOnesAreRefusedOrLeftUnused) {
  testing::TestTerminfo made_up;
  struct Case {
    const char* term;
    ColorSettings settings;
    std::optional<std::string> refused;  // the message when refused
    ColorMode color = ColorMode::kAnsi8;
    bool optional_moves = true;  // column address, scroll region, erase of a run
  };
  const Case cases[] = {
      {"t-ansi", {}, std::nullopt},
      {"t-vt52cup",
       {},
       "the terminal (TERM=t-vt52cup) cannot place the cursor with ANSI sequences"},
      {"vt52", {}, "the terminal (TERM=vt52) cannot place the cursor with ANSI sequences"},
      {"t-vt52el", {}, "the terminal (TERM=t-vt52el) cannot erase with ANSI sequences"},
      {"t-oddcolor", {}, "the terminal (TERM=t-oddcolor) cannot set colours with ANSI sequences"},
      // Without colours their strings do not matter.
      {"t-oddcolor", {.no_color = true}, std::nullopt, ColorMode::kNone},
      {"t-oddmoves", {}, std::nullopt, ColorMode::kAnsi8, false},
      {"t-bright8", {}, std::nullopt, ColorMode::kAnsi8},
      {"t-16", {}, std::nullopt, ColorMode::kAnsi16},
      {"t-rgb", {}, std::nullopt, ColorMode::kTrueColor},
      {"t-rgb", {.no_color = true}, std::nullopt, ColorMode::kNone},
      {"t-tc", {}, std::nullopt, ColorMode::kTrueColor},
      {"t-direct", {}, std::nullopt, ColorMode::kTrueColor},
      {"xterm-256color", {}, std::nullopt, ColorMode::kAnsi16},
      {"xterm-256color", {.colorterm = "truecolor"}, std::nullopt, ColorMode::kTrueColor},
      {"linux", {}, std::nullopt, ColorMode::kAnsi8},
      {"vt220", {}, std::nullopt, ColorMode::kNone, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + (c.settings.no_color ? " NO_COLOR" : ""));
    try {
      const RenderCaps caps = LoadTerminalEntry(c.term, c.settings).caps;
      EXPECT_EQ(c.refused, std::nullopt) << "not refused";
      EXPECT_EQ(caps.color, c.color);
      if (c.optional_moves) {
        EXPECT_TRUE(caps.absolute_column);
        EXPECT_TRUE(caps.scroll_region);
        EXPECT_EQ(caps.erase_blanks, c.color != ColorMode::kNone);
      } else {
        EXPECT_FALSE(caps.absolute_column);
        EXPECT_FALSE(caps.erase_blanks);
      }
    } catch (const TerminalUnavailable& e) {
      EXPECT_EQ(c.refused, e.what());
    }
  }
}

TEST(TerminfoTest, OneReadingGivesCapabilitiesAndKeys) {
  const TerminalEntry entry = LoadTerminalEntry("xterm-256color");
  EXPECT_EQ(entry.keys.at("kf1"), "\x1bOP");
  EXPECT_FALSE(entry.caps.acsc.empty());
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
  (void)LoadTerminalEntry("xterm-256color");
  EXPECT_THROW(LoadTerminalEntry("no-such-terminal-type"), TerminalUnavailable);
  EXPECT_EQ(cur_term, before);
  EXPECT_STREQ(tigetstr(const_cast<char*>("kbs")), "\b");
  del_curterm(before);
}

}  // namespace
}  // namespace codavert
