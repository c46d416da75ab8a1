// The mouse on the screens: each click or wheel turn does what the key it
// stands for does (the same screen, code and state after it), a click on a
// code's cell in a chart picks that code, and clicks that hit nothing, or
// that come where the mouse has no use, change nothing and redraw nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "screens/main_screen.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"
#include "ui/key_wait.h"
#include "ui/session.h"

namespace codavert {
namespace {

using testing::RunScript;
using testing::ShippedDataDir;

// A step of a run: a key, or a left press at row, col, or the wheel.
struct Click {
  int row;
  int col;
};
struct WheelTurn {
  MouseAction turn;
};
using Step = std::variant<std::string, Click, WheelTurn>;

// What a run ends with.
struct Outcome {
  std::string screen;
  int current_code = 0;
  int beeps = 0;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Runs the program through the steps (after the start screen's key).
Outcome RunSteps(const std::vector<Step>& steps) {
  ScriptedConsole con;
  con.SetDataDir(ShippedDataDir());
  Session st;
  con.Key(" ");
  for (const Step& s : steps) {
    if (const auto* k = std::get_if<std::string>(&s)) con.Key(*k);
    if (const auto* c = std::get_if<Click>(&s)) con.Click(c->row, c->col);
    if (const auto* w = std::get_if<WheelTurn>(&s)) con.Wheel(w->turn);
  }
  RunScript(con, st);
  return {con.ScreenText(), st.current_code, con.beeps};
}

TEST(MouseTest, ClicksAndTheWheelActAsTheirKeys) {
  const std::string esc(key::kEsc);
  struct Case {
    const char* name;
    std::vector<Step> mouse;
    std::vector<Step> keys;
  } cases[] = {
      {"HeLp on the top bar", {Click{1, 3}}, {"L"}},
      {"Quit's last letter", {Click{1, 78}}, {"Q"}},
      {"Next on the bottom bar", {Click{25, 32}, Click{25, 29}}, {"N", "N"}},
      {"Run-Command's hyphen", {Click{25, 69}}, {"R"}},
      {"the wheel steps codes",
       {WheelTurn{MouseAction::kWheelDown}, WheelTurn{MouseAction::kWheelDown},
        WheelTurn{MouseAction::kWheelUp}},
       {"N", "N", "P"}},
      {"Previous from code 0", {Click{25, 40}}, {"P"}},
      {"the hex chart's ESC", {"X", Click{1, 4}}, {"X", esc}},
      {"the hex chart's key line text", {"X", Click{1, 20}}, {"X", esc}},
      {"the binary chart's ESC", {"I", Click{1, 3}}, {"I", esc}},
      {"help: Next, Previous and the wheel",
       {"L", Click{1, 27}, Click{1, 27}, Click{1, 33}, WheelTurn{MouseAction::kWheelDown}},
       {"L", "N", "N", "P", "N"}},
      {"help: ESC", {"L", Click{1, 5}}, {"L", esc}},
      {"definition: Use and then ESC", {"F", Click{1, 30}, Click{1, 4}}, {"F", "U", esc}},
      {"definition: Select", {"F", Click{1, 55}}, {"F", "S"}},
      {"error box: any click", {"T", "\r", Click{12, 40}}, {"T", "\r", " "}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunSteps(c.mouse), RunSteps(c.keys)) << c.name;
  }
}

TEST(MouseTest, AClickOnAChartCellMakesItsCodeCurrent) {
  struct Case {
    const char* chart;
    Click cell;
    int code;
  } cases[] = {
      {"X", {8, 12}, 0},      // NUL, the cell's first column
      {"X", {12, 19}, 65},    // A, the cell's last column
      {"X", {23, 75}, 255},   // the last cell
      {"X", {17, 33}, 0x95},  // ò
      {"I", {9, 25}, 0},      // NUL
      {"I", {10, 39}, 65},    // A
      {"I", {24, 52}, 127},   // DEL's last column
      {"I", {18, 57}, 153},   // Ö, two columns after its glyph
  };
  for (const Case& c : cases) {
    // The chart is left as with Esc, and the main screen shows the code.
    const Outcome clicked = RunSteps({c.chart, c.cell});
    EXPECT_EQ(clicked.current_code, c.code + 1) << c.chart << " " << c.code;
    std::vector<Step> keys{c.chart, std::string(key::kEsc)};
    for (int i = 0; i < c.code; ++i) keys.emplace_back("N");
    EXPECT_EQ(clicked, RunSteps(keys)) << c.chart << " " << c.code;
  }
}

TEST(MouseTest, ClicksOnNothingRedrawNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    Click miss;
  } cases[] = {
      {"main screen: the gap between two items", {}, {1, 7}},
      {"main screen: the middle", {}, {12, 40}},
      {"main screen: past the screen", {}, {40, 120}},
      {"hex chart: the frame", {"X"}, {3, 40}},
      {"hex chart: the headings", {"X"}, {5, 20}},
      {"hex chart: right of the cells", {"X"}, {10, 76}},
      {"binary chart: the row labels", {"I"}, {12, 10}},
      {"help page", {"L"}, {10, 40}},
      {"help: after the key line", {"L"}, {1, 60}},
      {"an entry field", {"D"}, {1, 3}},
      {"the character entry", {"C"}, {25, 29}},
      {"the mnemonic list", {"F", "S"}, {5, 30}},
  };
  for (const Case& c : cases) {
    ScriptedConsole con;
    con.SetDataDir(ShippedDataDir());
    Session st;
    con.Key(" ");
    for (const std::string& k : c.before) con.Key(k);
    // An empty read, then the click: each may change as much as the other.
    std::uint64_t marks[3] = {};
    std::string screen_before;
    con.Then([&] { marks[0] = con.screen().Generation(); });
    con.Key("");
    con.Then([&] {
      marks[1] = con.screen().Generation();
      screen_before = con.ScreenText();
    });
    con.Click(c.miss.row, c.miss.col);
    con.Then([&] { marks[2] = con.screen().Generation(); });
    RunScript(con, st);
    EXPECT_EQ(marks[2] - marks[1], marks[1] - marks[0]) << c.name;
    EXPECT_EQ(con.ScreenText(), screen_before) << c.name;
    EXPECT_EQ(st.current_code, 1) << c.name;
  }
}

// A click on the main screen's menu bars is the command of the item under
// it, from the table that draws the letters, whatever colours the cells
// have then: here every word of both bars, each of its cells, with the
// letters repainted in the bar's black (as an entry dims them).
TEST(MouseTest, AMenuBarClickIsTheCommandOfItsItemWhateverItsColours) {
  struct Item {
    int row;
    int first, last;  // the item's columns
    char letter;
  };
  // The items as the bars read ("  HeLp  Decimal ..."), counted by hand.
  const Item items[] = {
      {1, 3, 6, 'L'},    {1, 9, 15, 'D'},   {1, 18, 28, 'H'},  {1, 31, 36, 'B'},  {1, 39, 44, 'E'},
      {1, 47, 55, 'C'},  {1, 58, 65, 'M'},  {1, 68, 72, 'T'},  {1, 75, 78, 'Q'},  {25, 4, 12, 'X'},
      {25, 15, 26, 'I'}, {25, 29, 32, 'N'}, {25, 35, 42, 'P'}, {25, 45, 63, 'F'}, {25, 66, 76, 'R'},
  };
  ScriptedConsole con;
  con.SetDataDir(ShippedDataDir());
  Session st;
  con.Key(" ");
  con.Then([&] {
    for (const int row : {1, kRows}) {
      for (int col = 1; col <= kCols; ++col) {
        const Cell& cell = con.screen().At(row, col);
        con.screen().SetCell(row, col, cell.code, Attr{0, 7, false});
      }
    }
    for (const int row : {1, kRows}) {
      for (int col = 1; col <= kCols; ++col) {
        std::string want;
        for (const Item& i : items) {
          if (i.row == row && col >= i.first && col <= i.last) want = std::string(1, i.letter);
        }
        const MouseEvent press{MouseAction::kPress, MouseButton::kLeft, row, col};
        EXPECT_EQ(KeyOfMouse(con, st, kMainScreenMouse, press), want) << row << "," << col;
      }
    }
  });
  RunScript(con, st);
}

TEST(MouseTest, BarKeyIsTheRedTextOfTheItemUnderThePointer) {
  ScriptedConsole con;
  con.SetDataDir(ShippedDataDir());
  Session st;
  con.Keys({" ", "F"});
  con.Then([&] {
    const Screen& s = con.screen();
    // "  ESC to Return to Menu  Use Default Mnemonic NUL  Select a Mnemonic"
    EXPECT_EQ(BarKeyAt(s, 1, 3), "\x1b");
    EXPECT_EQ(BarKeyAt(s, 1, 23), "\x1b");
    EXPECT_EQ(BarKeyAt(s, 1, 24), "");
    EXPECT_EQ(BarKeyAt(s, 1, 26), "U");
    EXPECT_EQ(BarKeyAt(s, 1, 48), "U");  // the blinking name belongs to U
    EXPECT_EQ(BarKeyAt(s, 1, 68), "S");
    EXPECT_EQ(BarKeyAt(s, 1, 69), "");
    EXPECT_EQ(BarKeyAt(s, 2, 40), "");  // a frame line has no red letters
    EXPECT_EQ(BarKeyAt(s, 0, 1), "");
    EXPECT_EQ(BarKeyAt(s, 1, 81), "");
  });
  RunScript(con, st);
}

}  // namespace
}  // namespace codavert
