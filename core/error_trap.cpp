// Error trap.
#include "core/error_trap.h"

#include <string>

#include "screens/file_screen.h"
#include "ui/draw.h"
#include "ui/key_wait.h"

namespace codavert {

namespace {

// The error box, its shadow and its text.
constexpr Colors kBoxColors{color::kWhite, color::kRed};
constexpr Colors kBoxShadowColors{color::kGrey, color::kBlack};
constexpr Colors kMessageColors{color::kYellow, color::kRed};

}  // namespace

// The flag matters for a missing file alone. A number without a text gives one blank, so the box
// then shows just the number. Leading blanks centre the shorter messages, as they are all written
// from column 20.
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

AfterError ErrorTrap(Console& con, Session& s, int number) {
  // The box and its shadow, two columns wide at the right and one row deep
  // below.
  DrawBox(con, FilledBox(13, 16, 19, 63, kBoxColors));
  for (int row = 14; row <= 19; ++row) WriteAt(con, row, 64, kBoxShadowColors, "  ");
  WriteAt(con, 20, 18, kBoxShadowColors, Rep(48, " "));
  con.PutLine("");
  UseColors(con, kMessageColors);

  for (int i = 0; i < 8; ++i) {
    con.Tone(523, 1.5);
    con.Tone(859, 1.5);
  }

  con.Locate(14, 35);
  con.PutText("Error ");
  con.PutLine(NumberText(number));
  con.Locate(16, 20);
  // An error of the file shown names the file; the data files have their
  // own messages.
  con.PutLine(s.file_flag == FileFlag::kShownFile ? ShownFileMessage(number, s.file.name)
                                                  : std::string(ErrorMessage(number, s.file_flag)));
  con.Locate(18, 26);
  con.PutLine("Press any key to Continue...");
  // Any click counts as the key.
  WaitForKey(con, s, {.any_press = key::kEnter});

  if (s.file_flag == FileFlag::kValues) return AfterError::kExit;
  con.CloseAll();
  s.file_flag = FileFlag::kNone;
  return AfterError::kMainLoop;
}

}  // namespace codavert
