// Start-up, main loop, dispatch and exit.
#include "core/program.h"

#include <new>
#include <optional>

#include "codes/code_table.h"
#include "console/model/colors.h"
#include "console/model/cp437.h"
#include "core/command_shell.h"
#include "core/error_trap.h"
#include "print/print_chart.h"
#include "screens/charts.h"
#include "screens/entry.h"
#include "screens/file_screen.h"
#include "screens/main_screen.h"
#include "screens/reference.h"
#include "ui/clock_line.h"
#include "ui/command_letters.h"
#include "ui/draw.h"
#include "ui/key_wait.h"
#include "ui/value_panel.h"

namespace codavert {

namespace {

// The start screen's panel and its title; the exit screen.
constexpr Colors kStartPanelColors{color::kGrey, color::kBlue};
constexpr Colors kStartTitleColors{color::kWhite, color::kBlue};
constexpr Colors kExitColors{color::kCyan, color::kBlack};

// Where the main loop goes after a command.
enum class Then { kWait, kTop, kQuit };

// A command's routine and where the main loop goes after it.
struct Dispatch {
  void (*run)(Console&, Session&);
  Then then;
};

void Quit(Console& con, Session&) {
  ExitScreen(con);
}

// The routine of each command (the letters are the menu bars' table).
constexpr Dispatch DispatchOf(MenuCommand command) {
  // kTop has MainLoop draw the main screen again after the routine; kWait goes straight back to
  // waiting for a key, with the screen left as the routine made it.
  switch (command) {
    case MenuCommand::kHelp:
      return {ShowHelpScreens, Then::kTop};
    case MenuCommand::kDecimal:
      return {EnterDecimal, Then::kWait};
    case MenuCommand::kHex:
      return {EnterHex, Then::kWait};
    case MenuCommand::kBinary:
      return {EnterBinary, Then::kWait};
    case MenuCommand::kEbcdic:
      return {EnterEbcdic, Then::kWait};
    case MenuCommand::kCharacter:
      return {EnterCharacter, Then::kWait};
    case MenuCommand::kMnemonic:
      return {EnterMnemonic, Then::kWait};
    case MenuCommand::kPrint:
      return {PrintConversionChart, Then::kTop};
    case MenuCommand::kQuit:
      return {Quit, Then::kQuit};
    case MenuCommand::kHexChart:
      return {ShowHexChart, Then::kTop};
    case MenuCommand::kBinaryChart:
      return {ShowBinaryChart, Then::kTop};
    case MenuCommand::kNext:
      return {NextCode, Then::kWait};
    case MenuCommand::kPrevious:
      return {PreviousCode, Then::kWait};
    case MenuCommand::kDefinition:
      return {ShowMnemonicDefinition, Then::kTop};
    case MenuCommand::kShell:
      return {CommandShell, Then::kTop};
  }
  return {Quit, Then::kQuit};  // not reached: the switch names every command
}

// Runs the error trap for an error; true when the program is to end.
bool Trap(Console& con, Session& s, int number) {
  if (ErrorTrap(con, s, number) == AfterError::kMainLoop) return false;
  ExitScreen(con);
  return true;
}

}  // namespace

// Call it after DrawStartScreen, whose shading fills all 25 rows and would cover this box.
void DrawProgressBox(Console& con) {
  con.Locate(21, 20, kCursorHidden);
  DrawBox(con, FilledBox(21, 20, 25, 59, kBarColors));
  // Its inner area and the inner area's shadow.
  UseColors(con, kHeadingColors);
  con.Locate(22, 23);
  con.PutLine("   READING IN ASCII VALUES        ");
  // No row is given, so this goes on the row the PutLine before it moved to, 23.
  con.Locate(std::nullopt, 23);
  con.PutLine(Rep(34, " "));
  WriteAt(con, 24, 24, kBarColors, Rep(34, "▀"));
  WriteAt(con, 23, 57, kBarColors, "█");
  // The shadow changed the colours; they are set back because RunProgram writes the count without
  // choosing its own.
  UseColors(con, kHeadingColors);
}

void DrawStartScreen(Console& con) {
  for (int row = 1; row <= 25; ++row) WriteAt(con, row, 1, kShadeColors, Rep(80, "▒"));
  con.Locate(1, 2, kCursorHidden);
  DrawBox(con, FilledBox(1, 2, 19, 79, kBarColors));
  con.PutLine("");
  // The panel fills columns 3 to 76 of rows 2 to 17. Its shadow is column 77 from row 3 down, then
  // row 18 from column 5 to 77 (73 characters).
  for (int row = 3; row <= 17; ++row) WriteAt(con, row, 77, kBarColors, "█");
  WriteAt(con, 18, 5, kBarColors, Rep(73, "▀"));
  UseColors(con, kStartPanelColors);
  for (int row = 2; row <= 17; ++row) {
    con.Locate(row, 3);
    con.PutLine(Rep(74, " "));
  }
  UseColors(con, kStartTitleColors);
  con.Locate(2, 25);
  con.PutLine("CODAVERT - Conversion Utility");
  con.Locate(std::nullopt, 34);
  con.PutLine("Version 1.1");
}

void ExitScreen(Console& con) {
  UseColors(con, kExitColors);
  con.ClearScreen();
  con.Locate(std::nullopt, 25);
  con.PutLine("CODAVERT - Conversion Utility");
  con.Locate(std::nullopt, 33);
  con.PutLine("Version 1.1");
}

void NextCode(Console& con, Session& s) {
  if (++s.current_code == 257) s.current_code = 1;
  ShowValuePanel(con, s);
}

void PreviousCode(Console& con, Session& s) {
  if (--s.current_code == 0) s.current_code = 256;
  ShowValuePanel(con, s);
}

void MainLoop(Console& con, Session& s) {
  bool top = true;
  // With a file given, its screen comes first, drawn over the main screen.
  bool file_screen = s.file.Given();
  for (;;) {
    std::optional<int> error;
    try {
      if (top) DrawMainScreen(con, s);
      if (file_screen) {
        file_screen = false;
        top = true;
        con.screen().SetRowBelow("");
        ShowFileScreen(con, s);
        continue;
      }
      const std::string key = ClockKeyWait(con, s, kMainScreenMouse);
      // V, which no menu bar shows, goes back to the file given.
      if (s.file.Given() && key::IsLetter(key, 'V')) {
        file_screen = true;
        top = false;
        continue;
      }
      const std::optional<MenuCommand> command = CommandOfKey(key);
      if (!command) {
        top = true;
        continue;
      }
      const Dispatch cmd = DispatchOf(*command);
      // The Unicode line belongs to the main screen alone.
      if (cmd.then != Then::kWait) con.screen().SetRowBelow("");
      cmd.run(con, s);
      if (cmd.then == Then::kQuit) return;
      top = cmd.then == Then::kTop;
    } catch (const ConsoleError& e) {
      error = e.number();
    } catch (const std::bad_alloc&) {
      error = err::kOutOfMemory;
    }
    if (error) {
      if (Trap(con, s, *error)) return;
      top = true;
    }
  }
}

std::optional<int> RunProgram(Console& con, Session& s) {
  con.UseCodePage(*s.codes.pages().pc);
  con.SetColor(std::nullopt, color::kBlack);
  con.ClearScreen();
  s.current_code = 1;
  std::optional<int> error;
  try {
    DrawStartScreen(con);
    DrawProgressBox(con);
    // A failure while the file is read leaves the flag set: the trap then
    // ends the program.
    s.file_flag = FileFlag::kValues;
    LoadCodeTable(con.files(), s.codes, [&](int row) {
      con.Locate(22, 50);
      con.PutLine(s.codes.ViewText(row, View::kDecimal));
    });
    s.file_flag = FileFlag::kNone;
    con.SetColor(color::kLightRed);
    con.Locate(23, 27);
    con.PutText("Strike any key to continue");
    WaitForKey(con, s);
  } catch (const ConsoleError& e) {
    error = e.number();
  } catch (const std::bad_alloc&) {
    error = err::kOutOfMemory;
  }
  if (error && Trap(con, s, *error)) return error;
  MainLoop(con, s);
  return std::nullopt;
}

std::optional<int> RunProgram(Console& con, const Pages& pages) {
  Session session(CodeTable{pages});
  return RunProgram(con, session);
}

}  // namespace codavert
