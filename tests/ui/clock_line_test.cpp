// The clock line's texts: the 12-hour time and the two-digit-year date.
#include "ui/clock_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "tests/support/scripted_console.h"

namespace codavert {
namespace {

TEST(ClockTest, TimeTextInTwelveHourForm) {
  struct Case {
    const char* clock;
    const char* text;
  } cases[] = {
      {"00:30:59", "12:30 am"}, {"12:05:00", "12:05 pm"}, {"21:07:10", " 9:07 pm"},
      {"01:00:00", " 1:00 am"}, {"11:59:59", "11:59 am"}, {"13:00:00", " 1:00 pm"},
      {"23:59:00", "11:59 pm"},
  };
  for (const auto& c : cases) {
    ScriptedConsole con;
    Session st;
    con.time = c.clock;
    EXPECT_EQ(ReadTimeText(con, st), c.text) << c.clock;
    // Building the text from the same reading again changes nothing.
    const Session before = st;
    EXPECT_EQ(TimeText(st, c.clock), c.text);
    EXPECT_EQ(st.hour_text, before.hour_text);
  }
}

TEST(ClockTest, AnHourOutsideTheTableKeepsTheLastHourText) {
  ScriptedConsole con;
  Session st;
  con.time = "21:07:10";
  ReadTimeText(con, st);
  con.time = "25:10:00";
  EXPECT_EQ(ReadTimeText(con, st), " 9:10 pm");
}

// A clock that moves on at every reading: the hour and the minutes of the
// time text must come from the same one.
class TickingClock : public WallClock {
 public:
  std::string Time() override { return readings_[std::min<std::size_t>(next_++, 1)]; }
  std::string Date() override { return "01-01-2026"; }

 private:
  const char* readings_[2] = {"10:59:59", "11:00:00"};
  std::size_t next_ = 0;
};

TEST(ClockTest, TheHourAndTheMinutesComeFromOneReading) {
  ScriptedConsole con;
  con.SetClock(std::make_unique<TickingClock>());
  Session st;
  EXPECT_EQ(ReadTimeText(con, st), "10:59 am");
  EXPECT_EQ(ReadTimeText(con, st), "11:00 am");
}

TEST(ClockTest, DateTextHasTwoDigitYears) {
  struct Case {
    const char* clock;
    const char* text;
  } cases[] = {{"07-04-2003", "07/04/03"}, {"01-01-2000", "01/01/00"}, {"12-31-2005", "12/31/05"}};
  for (const auto& c : cases) {
    ScriptedConsole con;
    con.date = c.clock;
    EXPECT_EQ(DateText(con), c.text) << c.clock;
  }
}

// The wait rewrites the clock line for every key: a field is written only
// when its text changed, or something was written over it; the cursor and
// the colours end as the date's line end leaves them either way.
TEST(ClockTest, TheClockLineIsWrittenOnlyWhereItChanged) {
  ScriptedConsole con;
  Session st;
  con.time = "09:41:05";
  con.date = "07-04-2003";
  RewriteClockTimes(con, st);
  EXPECT_EQ(con.RowText(kClockRow).substr(kTimeCol - 1, 8), " 9:41 am");
  // The same minute: nothing written.
  std::uint64_t written = con.screen().Generation();
  con.time = "09:41:59";
  RewriteClockTimes(con, st);
  for (int i = 0; i < 8; ++i) {
    EXPECT_LE(con.screen().WrittenIn(kClockRow, kTimeCol + i), written);
    EXPECT_LE(con.screen().WrittenIn(kClockRow, kDateCol + i), written);
  }
  EXPECT_EQ(con.screen().CursorRow(), kClockRow + 1);
  EXPECT_EQ(con.screen().CursorCol(), 1);
  EXPECT_EQ(con.screen().CurrentAttr(), (Attr{15, 0, false}));
  // A new minute: the time field only.
  con.time = "09:42:00";
  RewriteClockTimes(con, st);
  EXPECT_GT(con.screen().WrittenIn(kClockRow, kTimeCol), written);
  EXPECT_LE(con.screen().WrittenIn(kClockRow, kDateCol), written);
  EXPECT_EQ(con.RowText(kClockRow).substr(kTimeCol - 1, 8), " 9:42 am");
  // Something written over the date (in other colours): written again.
  con.SetColor(14, 1);
  con.Locate(kClockRow, kDateCol);
  con.PutText("07/04/03");
  written = con.screen().Generation();
  RewriteClockTimes(con, st);
  EXPECT_GT(con.screen().WrittenIn(kClockRow, kDateCol), written);
  EXPECT_EQ(con.screen().At(kClockRow, kDateCol).attr, (Attr{15, 0, false}));
  EXPECT_EQ(con.RowText(kClockRow).substr(kDateCol - 1, 8), "07/04/03");
}

}  // namespace
}  // namespace codavert
