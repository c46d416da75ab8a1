// The key waits.
#include "ui/key_wait.h"

#include <string>

#include "ui/clock.h"
#include "ui/draw.h"

namespace codavert {

void WaitForKey(Console& con, State& st) {
  do {
    st.last_key = con.WaitKeyUntilNextMinute();
  } while (st.last_key.empty());
}

void WaitForEsc(Console& con, State& st) {
  do {
    WaitForKey(con, st);
  } while (st.last_key != key::kEsc);
}

void ClockKeyWait(Console& con, State& st) {
  do {
    st.last_key = con.WaitKeyUntilNextMinute();
    std::string time = TimeText(con, st);
    UseColors(con, kFrameColors);
    con.Locate(11, 20);
    con.PutText(time);
    std::string date = DateText(con);
    con.Locate(11, 50);
    con.PutLine(date);
  } while (st.last_key.empty());
}

}  // namespace codavert
