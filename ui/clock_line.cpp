// The clock line.
#include "ui/clock_line.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/draw.h"

namespace codavert {

namespace {
// Hour text for each hour "00".."23" of the 24-hour clock.
constexpr std::array<std::string_view, 24> kHourTexts = {
    "12 am", " 1 am", " 2 am", " 3 am", " 4 am", " 5 am", " 6 am", " 7 am",
    " 8 am", " 9 am", "10 am", "11 am", "12 pm", " 1 pm", " 2 pm", " 3 pm",
    " 4 pm", " 5 pm", " 6 pm", " 7 pm", " 8 pm", " 9 pm", "10 pm", "11 pm",
};
}  // namespace

void SetHourText(Session& s, std::string_view t) {
  if (t.size() < 2) return;
  for (int h = 0; h < 24; ++h) {
    const char want[2] = {static_cast<char>('0' + h / 10), static_cast<char>('0' + h % 10)};
    if (t[0] == want[0] && t[1] == want[1]) {
      s.hour_text = kHourTexts[h];
      return;
    }
  }
}

std::string TimeText(const Session& s, std::string_view clock_time) {
  std::string t(clock_time);
  std::string hour = s.hour_text;
  hour.resize(5, ' ');
  t.resize(5, ' ');
  std::string text = hour.substr(0, 2);
  text += t.substr(2, 3);
  return text += hour.substr(2, 3);
}

std::string ReadTimeText(Console& con, Session& s) {
  const std::string now = con.ClockTime();
  SetHourText(s, now);
  return TimeText(s, now);
}

std::string DateText(Console& con) {
  std::string d = con.ClockDate();
  d.resize(std::max<std::size_t>(d.size(), 10), ' ');
  return d.substr(0, 2) + "/" + d.substr(3, 2) + "/" + d.substr(d.size() - 2);
}

namespace {
// The time field, read now, in the frame colours.
void WriteTime(Console& con, Session& s) {
  UseColors(con, kFrameColors);
  con.Locate(kClockRow, kTimeCol);
  con.PutText(ReadTimeText(con, s));
}
}  // namespace

void ClockFrame(Console& con, Session& s) {
  WriteTime(con, s);
  Write(con, kFrameColors, " ]" + Rep(18, "═") + "[ ");
  con.PutText(DateText(con));
  Write(con, kFrameColors, " ]═╝");
}

namespace {
// Whether the screen shows text from row, col in the program's glyphs and
// the current colours.
bool Shows(const Screen& screen, int row, int col, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Cell& cell = screen.At(row, col + static_cast<int>(i));
    if (cell.code != static_cast<std::uint8_t>(text[i]) || cell.attr != screen.CurrentAttr() ||
        cell.glyphs != Glyphs::kProgram) {
      return false;
    }
  }
  return true;
}

// Writes a field where it does not show the text already: the main loop's
// wait passes here for every key, and whatever is written is sent again.
void WriteField(Console& con, int col, std::string_view text) {
  if (Shows(con.screen(), kClockRow, col, text)) return;
  con.Locate(kClockRow, col);
  con.PutText(text);
}
}  // namespace

void RewriteClockTimes(Console& con, Session& s) {
  const std::string time = ReadTimeText(con, s);
  const std::string date = DateText(con);
  UseColors(con, kFrameColors);
  WriteField(con, kTimeCol, time);
  WriteField(con, kDateCol, date);
  // Where the date's line end leaves the cursor.
  con.Locate(kClockRow + 1, 1);
}

}  // namespace codavert
