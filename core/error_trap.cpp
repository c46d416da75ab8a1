// Error trap.
#include "core/error_trap.h"

#include "console/model/cp437.h"
#include "ui/draw.h"
#include "ui/key_wait.h"

namespace codavert {

std::string_view ErrorMessage(int number, FileFlag flag) {
  switch (number) {
    case err::kFileNotFound:
      if (flag == FileFlag::kValues) return "     Bad or Missing ASCII.VAL file!";
      if (flag == FileFlag::kDefinitions) return "     Bad or Missing ASCII.MNE file!";
      return " ";
    case err::kDeviceTimeout:
      return "Printer Timeout, Check Printer Condition!";
    case err::kDeviceFault:
      return " Printer Fault, Check Printer Condition!";
    case err::kOutOfPaper:
      return "   Paper Out, Load Printer with Paper!";
    case err::kOutOfMemory:
      return "             Out of Memory!";
    default:
      return " ";
  }
}

AfterError ErrorTrap(Console& con, State& st, int number) {
  // The box and its shadow.
  con.SetColor(15, 4);
  con.Locate(13, 16);
  con.PutText(Cp437("╔" + Rep(46, "═") + "╗"));
  for (int row = 14; row <= 18; ++row) {
    con.Locate(row, 16);
    con.PutText(Cp437("║" + Rep(46, " ") + "║"));
    con.SetColor(7, 0);
    con.PutLine("  ");
    con.SetColor(15, 4);
  }
  con.Locate(19, 16);
  con.PutText(Cp437("╚" + Rep(46, "═") + "╝"));
  con.SetColor(7, 0);
  con.PutLine("  ");
  con.Locate(20, 18);
  con.PutLine(Console::RepeatText(48, ' '));
  con.SetColor(14, 4);

  for (int i = 0; i < 8; ++i) {
    con.Tone(523, 1.5);
    con.Tone(859, 1.5);
  }

  con.Locate(14, 35);
  con.PutText("Error ");
  con.PutLine(NumberText(number));
  con.Locate(16, 20);
  con.PutLine(ErrorMessage(number, st.file_flag));
  con.Locate(18, 26);
  con.PutLine("Press any key to Continue...");
  WaitForKey(con, st);

  if (st.file_flag == FileFlag::kValues) return AfterError::kExit;
  con.CloseAll();
  st.file_flag = FileFlag::kNone;
  return AfterError::kMainLoop;
}

}  // namespace codavert
