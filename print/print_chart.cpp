// The printed conversion chart: the printer dialog and the print box as
// tables of pieces, and the printout of the code table, 47 codes to a page
// under an 11-line heading, each page ended by a form feed.
#include "print/print_chart.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "console/model/cp437.h"
#include "ui/command_letters.h"
#include "ui/draw.h"
#include "ui/key_wait.h"

namespace codavert {

namespace {

// The dialog's box and the print box over it, the paper and the texts on
// it, the keys in the instructions, and the texts of the print box.
constexpr Colors kDialogColors{color::kWhite, color::kCyan};
constexpr Colors kPaperColors = kBarColors;
constexpr Colors kInstructionColors{color::kBlue, color::kGrey};
constexpr Colors kKeyColors = kLetterColors;
constexpr Colors kPrintBoxColors{color::kWhite, color::kRed};
constexpr Colors kStandbyColors = Blinking({color::kYellow, color::kRed});
constexpr Colors kAbortColors{color::kYellow, color::kRed};

// The printer dialog, in drawing order: the box, the paper picture, the
// instructions on the paper, and the shadow, which repeats in grey the main
// screen's lines underneath it.
constexpr Box kDialogBox = FilledBox(5, 18, 20, 59, kDialogColors);
constexpr Piece kDialog[] = {
    // Continuous paper with its sprocket holes and lines of print.
    {6, 21, kPaperColors, "┌─┬──────────────────────────────┬─┐"},
    {7, 21, kPaperColors, "│°│                              │°│", 19},
    {7, 25, kPaperColors, "≈≈≈≈≈≈ ≈≈≈≈≈≈      ≈≈ ≈ ≈≈"},
    {8, 25, kPaperColors, "≈≈≈≈≈≈≈≈≈"},
    {9, 25, kPaperColors, "≈≈≈≈≈ ≈≈ ≈≈≈≈≈"},
    {11, 25, kPaperColors, "≈≈≈ ≈≈ ≈≈≈≈≈≈ ≈≈≈≈ ≈≈≈≈≈≈ ≈"},
    // Instructions.
    {13, 27, kInstructionColors, "Load Paper into Printer"},
    {14, 27, kInstructionColors, "  Set Printer to TOF"},
    {15, 27, kInstructionColors, "Ensure Printer is Online"},
    {17, 27, kInstructionColors, " Press "},
    {17, 34, kKeyColors, "ENTER "},
    {17, 40, kInstructionColors, "to Print"},
    {18, 27, kInstructionColors, " Press  "},
    {18, 35, kKeyColors, "ESC  "},
    {18, 40, kInstructionColors, "to Abort"},
    // Shadow.
    {6, 60, kShadowColors, " ║", 10},
    {11, 60, kShadowColors, "═╝"},
    {13, 60, kShadowColors, "══"},
    {14, 60, kShadowColors, "  ", 15},
    {16, 60, kShadowColors, " M"},
    {17, 60, kShadowColors, "  "},
    {18, 60, kShadowColors, "──"},
    {19, 60, kShadowColors, "  ", 20},
    {21, 20, kShadowColors, "   ║             ║           ║        ║   "},
};

// The print box over the dialog: the box with its grey shadow, which
// repeats the dialog's right and bottom borders, then its two texts.
constexpr Box kPrintBoxFrame = FilledBox(13, 20, 19, 57, kPrintBoxColors);
constexpr Piece kPrintBox[] = {
    {14, 58, kShadowColors, " ║", 19},
    {20, 22, kShadowColors, "═════════════════════════════════════╝"},
    {15, 27, kStandbyColors, "Standby while Printing...."},
    {17, 27, kAbortColors, "   Press ESC to Abort"},
};

// Code lines on a page; the last page holds what is left (21).
constexpr int kLinesPerPage = 47;
// The row after the last code, 255.
constexpr int kEndRow = 257;
// The row whose character view (five spaces) stands in for the codes that
// never send their own character.
constexpr int kBlankRow = 33;

// One line of the page heading: PrinterTab to a column (0: none), then the
// text with a line end; the page line sends "Page " and the page number.
struct HeadingLine {
  int tab;
  std::string_view text;  // UTF-8
  bool page_number = false;
};

// The eleven heading lines; the rule fills the 80-column line, which ends by
// itself, so its own line end leaves the tenth line empty.
constexpr HeadingLine kHeading[] = {
    {0, ""},
    {0, ""},
    {70, "Page ", true},
    {22, "CODAVERT CHARACTER CONVERSION CHART"},
    {0, ""},
    {0, ""},
    {5, " ASCII      ASCII     ASCII      EBCDIC      ASCII     MNEMONIC  CONTROL"},
    {5, "DECIMAL      HEX      BINARY      HEX      CHARACTER     LIST      CHR"},
    {0, "════════════════════════════════════════════════════════════════════════════════"},
    {0, ""},
};

// One field of a code line: the spaces before it, then the view.
struct CodeField {
  int spaces;
  View view;
};
constexpr CodeField kCodeFields[] = {
    {0, View::kDecimal},   {4, View::kHex},      {3, View::kBinary},  {1, View::kEbcdic},
    {6, View::kCharacter}, {5, View::kMnemonic}, {4, View::kControl},
};

// Keeps a printout's printer job open; a printout left by an error drops
// the job, so the next one starts afresh at print column 1.
class PrinterJob {
 public:
  explicit PrinterJob(Console& con) : con_(con) {}
  ~PrinterJob() {
    if (open_) con_.PrinterAbandonJob();
  }
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;
  // The printout is complete: closes the job.
  void End() {
    open_ = false;
    con_.PrinterEndJob();
  }

 private:
  Console& con_;
  bool open_ = true;
};

// The eleven lines of a page's heading.
void PrintHeading(Console& con, int page) {
  for (const HeadingLine& line : kHeading) {
    if (line.tab != 0) con.PrinterTab(line.tab);
    if (line.page_number) {
      con.PrinterText(Cp437(line.text));
      con.PrinterLine(NumberText(page));
    } else {
      con.PrinterLine(Cp437(line.text));
    }
  }
}

// The character column of a row: its own character view, or five spaces
// for codes 0..32 and 127..168.
std::string_view CharacterText(const CodeTable& table, int row) {
  const bool blank = row <= kBlankRow || (row >= 128 && row <= 169);
  return table.ViewText(blank ? kBlankRow : row, View::kCharacter);
}

// One code line, from column 4 of a line of its own, without a line end.
void PrintCodeLine(Console& con, const CodeTable& table, int row) {
  con.PrinterTab(4);
  for (const CodeField& f : kCodeFields) {
    if (f.spaces != 0) con.PrinterSpaces(f.spaces);
    if (f.view == View::kCharacter) {
      con.PrinterCodes(CharacterText(table, row));
    } else {
      con.PrinterText(table.ViewText(row, f.view));
    }
  }
}

// Prints the pages until code 255 or Esc; each page ends with a form feed.
void PrintPages(Console& con, const CodeTable& table) {
  static constexpr std::string_view kFormFeed = "\f";
  for (int page = 1, first = 1;; ++page, first += kLinesPerPage) {
    PrintHeading(con, page);
    for (int row = first; row < first + kLinesPerPage; ++row) {
      if (row == kEndRow) {
        con.PrinterLine(kFormFeed);
        return;
      }
      PrintCodeLine(con, table, row);
      if (con.ReadKey() == key::kEsc) {
        con.PrinterLine(kFormFeed);
        return;
      }
    }
    con.PrinterLine(kFormFeed);
  }
}

}  // namespace

void PrintConversionChart(Console& con, Session& s) {
  UseColors(con, kBarColors);
  PaintCommandLetters(con);
  DrawBox(con, kDialogBox);
  DrawPieces(con, kDialog);
  std::string key;
  do {
    key = WaitForKey(con, s);
  } while (key != key::kEnter && key != key::kEsc);
  if (key == key::kEsc) return;

  DrawBox(con, kPrintBoxFrame);
  DrawPieces(con, kPrintBox);
  PrinterJob job(con);
  PrintPages(con, s.codes);
  job.End();
}

}  // namespace codavert
