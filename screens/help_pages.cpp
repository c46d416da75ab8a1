// The six help pages as data: every piece of text with its row, first
// column and colours, in the order the pieces are written.
#include "screens/reference.h"

namespace codavert {

namespace {

// Running text, headings and names, and the letter of a command.
constexpr Colors kText = kPageColors;
// Besides headings, this marks what page 6 wants the eye to follow: the two 1 bits of 65 and the
// lines that add them up, 64 + 1 in decimal, 4 and 1 in hex. A change of colour in the middle of a
// row needs a new piece, whose column is the previous piece's column plus its length: "CODAVERT"
// fills 6..13, so the text goes on at 14. The spaces inside a padded heading such as "    Decimal
// " blend in, because DrawHelpPageTop blanks the frame in these same colours.
constexpr Colors kHeading = kPageHeadingColors;
// A command word is cut around its letter, which need not be the first: "He" stands at 6, the red
// "L" at 8 and "p - gives" at 9. Moving the letter or rewording what precedes it means recounting
// the columns of the pieces after it on that row, or they overlap or leave a gap. The background
// is the page's cyan, so only the letter itself stands out; the piece "RED " on page 2 uses the
// same pair, which makes the word an example of what it describes.
constexpr Colors kKey{color::kRed, color::kCyan};

// Page 1: What the program is for and the number bases it converts between.
constexpr Piece kPage1[] = {
    {4, 6, kHeading, "CODAVERT"},
    {4, 14, kText, " is a base conversion utility written for those who need"},
    {5, 6, kText, "to convert values from Hex to Decimal, Decimal to Hex or Binary to"},
    {6, 6, kText, "Hex etc.., and would like an easier way. Comes in very handy when"},
    {7, 6, kText, "converting information from Hex Dumps or translating communication"},
    {8, 6, kText, "protocols."},
    {10, 6, kHeading, "    Decimal "},
    {10, 18, kText, "is the base 10 system we use every day, numbers from 0-9."},
    {11, 6, kHeading, "Hexadecimal "},
    {11, 18, kText, "is the base 16 system used by computing devices, numbers"},
    {12, 18, kText, "from 0-F. Where A=10, B=11, C=12, D=13, E=14 and F=15."},
    {13, 6, kHeading, "     Binary "},
    {13, 18, kText, "is the base 2 system also used by computing devices,"},
    {14, 18, kText, "numbers from 0-1."},
    {15, 6, kHeading, "     EBCDIC "},
    {15, 18, kText, "is the mainframes version of values as opposed to ASCII"},
    {16, 18, kText, "used by PC's and many printers. The IBM developed"},
    {17, 18, kText, "Extended Binary Coded Decimal Interchange Code, is used"},
    {18, 18, kText, "for communication between and with all IBM mini and"},
    {19, 18, kText, "mainframe computer equipment."},
    {20, 6, kHeading, "      ASCII "},
    {20, 18, kText, "or American Standard Code for Information Interchange is"},
    {21, 18, kText, "the most universally used convention for the encoding of"},
    {22, 18, kText, "alphanumeric characters since the introduction of the PC."},
};

// Page 2: The program's files and the first commands.
constexpr Piece kPage2[] = {
    {3, 6, kHeading, "About the Program"},
    {5, 6, kHeading, "CODAVERT.EXE "},
    {5, 19, kText, "- main program"},
    {7, 6, kHeading, "   ASCII.VAL "},
    {7, 19, kText, "- contains all values. Must have to use CODAVERT!"},
    {8, 6, kHeading, "   ASCII.MNE "},
    {8, 19, kText, "- contains all definitions. Must have to define Mnemonics."},
    {10, 6, kText, "The choices available are made by pressing the "},
    {10, 53, kKey, "RED "},
    {10, 57, kText, "highlighted letter"},
    {11, 6, kText, "or key. There is no need to press Enter when selecting these."},
    {13, 6, kHeading, "Main Menu Selections"},
    {15, 6, kText, "He"},
    {15, 8, kKey, "L"},
    {15, 9, kText, "p - gives you this help file."},
    {17, 6, kKey, "D"},
    {17, 7, kText, "ecimal - is used to enter an ASCII decimal number from 0 to 255."},
    {18, 11, kText, "Type a valid number and press Enter or leave it blank and press"},
    {19, 11, kText, "Enter for no change. Any associated values are also displayed."},
    {21, 6, kKey, "H"},
    {21, 7, kText, "ex - is used to enter an ASCII hex number from 0 to FF."},
    {22, 11, kText, "Type a valid number and press Enter or leave it blank and press"},
    {23, 11, kText, "Enter for no change. Any associated values are also displayed."},
    {24, 11, kText, "Entering a single digit will 0 fill to the left. ie.. D = 0D"},
};

// Page 3: The Binary, Ebcdic and Character commands.
constexpr Piece kPage3[] = {
    {3, 6, kHeading, "Main Menu Selections Continued"},
    {5, 6, kKey, "B"},
    {5, 7, kText, "inary - is used to enter an ASCII binary number from 0 to 11111111."},
    {6, 11, kText, "Type a valid number and press Enter or leave it blank and press"},
    {7, 11, kText, "Enter for no change. Any associated values are also displayed."},
    {8, 11, kText, "Entering less than 8 digits will 0 fill to the left."},
    {9, 11, kText, "ie.. 1010 = 00001010"},
    {11, 6, kKey, "E"},
    {11, 7, kText, "bcdic - is used to enter an Ebcdic hex number. Because Ebcdic uses"},
    {12, 11, kText, "values up to 128 decimal, not all values for Ebcdic apply."},
    {13, 11, kText, "Ebcdic does not use most of the IBM extended graphics characters."},
    {14, 11, kText, "Type a valid number and press Enter or leave it blank and press"},
    {15, 11, kText, "Enter for no change. Any associated values are also displayed."},
    {16, 11, kText, "Entering a single digit will 0 fill to the left. ie.. C = 0C"},
    {18, 6, kKey, "C"},
    {18, 7, kText, "haracter - is used to enter keyboard characters including CTRL and ALT"},
    {19, 11, kText, "functions of the keys. There is no need to press Enter unless it"},
    {20, 11, kText, "is the character you want defined. Upon typing any character on"},
    {21, 11, kText, "the keyboard, you will get an immediate response. Any associated"},
    {22, 11, kText, "values are also displayed."},
};

// Page 4: The Mnemonic, PrinT, Quit and the two chart commands.
constexpr Piece kPage4[] = {
    {3, 6, kHeading, "Main Menu Selections Continued"},
    {5, 6, kKey, "M"},
    {5, 7, kText, "nemonic - The ANSI standard breaks the ASCII control character"},
    {6, 11, kText, "group into three subgroups. Communication Controls, Format"},
    {7, 11, kText, "Effectors, and Information Effectors. There are also Special"},
    {8, 11, kText, "Control characters. Type a valid Mnemonic and press Enter or"},
    {9, 11, kText, "leave it blank and press Enter for no change. Any associated"},
    {10, 11, kText, "values are also displayed. (See Mnemonics Defined)"},
    {12, 6, kText, "Prin"},
    {12, 10, kKey, "T"},
    {12, 11, kText, "- will print the entire 256 character chart to your printer."},
    {14, 6, kKey, "Q"},
    {14, 7, kText, "uit - will exit this program and return you to DOS."},
    {16, 6, kText, "He"},
    {16, 8, kKey, "X"},
    {16, 9, kText, "-Chart - will display an ASCII hex chart on the screen with all"},
    {17, 11, kText, "256 characters. The left hand column is the first digit while the"},
    {18, 11, kText, "top row is the second digit. ie.. 0D where 0 = left, D = top."},
    {20, 6, kText, "B"},
    {20, 7, kKey, "I"},
    {20, 8, kText, "nary-Chart - will display an ASCII binary chart on the screen"},
    {21, 11, kText, "with all 256 characters. The top row are the first four digits"},
    {22, 11, kText, "while the left column are the last four digits."},
    {23, 11, kText, "ie.. 01100111 where 0110 = top, 0111 = left."},
};

// Page 5: Next, Previous, the definitions and the command shell.
constexpr Piece kPage5[] = {
    {3, 6, kHeading, "Main Menu Selections Continued"},
    {5, 6, kKey, "N"},
    {5, 7, kText, "ext - will increment the chart and all associated values."},
    {6, 11, kText, "When the highest value is reached, it will wrap to the lowest."},
    {8, 6, kKey, "P"},
    {8, 7, kText, "revious - will decrement the chart and all associated values."},
    {9, 11, kText, "When the lowest value is reached, it will wrap to the highest."},
    {11, 6, kText, "Mnemonic-De"},
    {11, 17, kKey, "F"},
    {11, 18, kText, "inition - will define the Mnemonic currently displayed,"},
    {12, 11, kText, "or allow you to select from the list. Each control character"},
    {13, 11, kText, "is defined as to its group and purpose."},
    {15, 6, kKey, "R"},
    {15, 7, kText, "un-Command - allows you to run a DOS Shell without removing"},
    {16, 11, kText, "CODAVERT from memory. After completing your tasks in DOS, type"},
    {17, 11, kText, "EXIT to return to CODAVERT."},
};

// Page 5's rows 19..22 when a file is given (--open): V, which no menu bar
// shows.
constexpr Piece kFilePieces[] = {
    {19, 6, kKey, "V"},
    {19, 7, kText, "iew-File - goes back to the file screen, at the same byte."},
    {20, 11, kText, "Arrows, PgUp, PgDn, Home and End move; Go to takes an offset"},
    {21, 11, kText, "in hex, Find a text (x: and hex for bytes), Next finds again."},
    {22, 11, kText, "Enter makes the byte under the cursor the current code."},
};

// Page 6: How the bits of a byte (65, the character A) make up its decimal and
// hexadecimal values.
constexpr Piece kPage6[] = {
    {3, 7, kHeading, "Sample Conversion Chart"},
    {4, 6, kText, "┌──────┬──────┬──────┬──────┬──────┬──────┬──────┬──────┐"},
    {5, 6, kText, "│   7  │    6 │    5 │    4 │    3 │    2 │    1 │     0│<- POWER of 2"},
    {6, 6, kText, "│  2   │   2  │   2  │   2  │   2  │   2  │   2  │    2 │<─ BASE 2"},
    {7, 6, kText, "├──────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┤"},
    {8, 6, kText, "│ 128  │  64  │  32  │  16  │   8  │   4  │   2  │   1  │<─┬DEC WEIGHT"},
    {9, 6, kText, "╞══════╪══════╪══════╪══════╪══════╪══════╪══════╪══════╡  │"},
    {10, 6, kText, "│  0   │   "},
    {10, 17, kHeading, "1"},
    {10, 18, kText, "  │   0  │   0  │   0  │   0  │   0  │   "},
    {10, 59, kHeading, "1"},
    {10, 60, kText, "  │<─1=DEC VALUE"},
    {11, 6, kText, "└──────┴──────┴──────┴──────┴──────┴──────┴──────┴──────┘"},
    {12, 6, kHeading, "└──────── 64 ─────────────────── + ───────────────── 1 ─┘   =DEC 65"},
    {13, 6, kHeading, "└──────────────────── 1 BYTE = 8 BITS ──────────────────┘   =CHR  A"},
    {14, 6, kText, "┌──────┬──────┬──────┬──────┬──────┬──────┬──────┬──────┐"},
    {15, 6, kText, "│   3  │    2 │    1 │    0 │    3 │    2 │    1 │    0 │<─ POWER of 2"},
    {16, 6, kText, "│  2   │   2  │   2  │   2  │   2  │   2  │   2  │   2  │<─ BASE 2"},
    {17, 6, kText, "├──────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┤"},
    {18, 6, kText, "│  8   │   4  │   2  │   1  │   8  │   4  │   2  │   1  │<─┬HEX WEIGHT"},
    {19, 6, kText, "╞══════╪══════╪══════╪══════╪══════╪══════╪══════╪══════╡  │"},
    {20, 6, kText, "│  0   │   "},
    {20, 17, kHeading, "1"},
    {20, 18, kText, "  │   0  │   0  │   0  │   0  │   0  │   "},
    {20, 59, kHeading, "1"},
    {20, 60, kText, "  │<─1=HEX VALUE"},
    {21, 6, kText, "└──────┴──────┴──────┴──────┴──────┴──────┴──────┴──────┘"},
    {22, 6, kHeading, "└───────── 4 ──────────────┘ └────────────────────── 1 ─┘   =HEX 41"},
    {23, 6, kHeading, "└─── 1 NIBBLE = 4 BITS ────┘ └─── 1 NIBBLE = 4 BITS ────┘   =CHR  A"},
    {24, 6, kHeading, "└───────────────── 2 NIBBLES = 1 BYTE ──────────────────┘"},
};

}  // namespace

// DrawHelpPage takes page - 1 as the index, so the order here is the page order, and page 5 has to
// keep its place for kFileHelp to land on it. A further page also needs a larger array size, a new
// kPageCount and a new "of 6" text. The spans only point at the tables above, which live as long
// as the program. Pieces must stay within rows 3..24 and columns 5..76, the area blanked between
// pages; the CTRL and ALT line of page 3 ends exactly at 76. On row 3, text must stop before
// column 65, where the page number is written last.
const std::array<std::span<const Piece>, 6> kHelpPages = {
    kPage1, kPage2, kPage3, kPage4, kPage5, kPage6,
};
// Kept apart from kPage5 because DrawHelpPage adds it only when the session has a file, after page
// 5's own pieces. That page ends at row 17, so row 18 stays blank as a separator; if page 5 grew
// to row 19 or beyond, these pieces would be written over its text. Nothing has to erase them
// separately, since turning the page blanks rows 3..24 first. The span takes its length from the
// table, so a piece added there is drawn without a change here.
const std::span<const Piece> kFileHelp = kFilePieces;

}  // namespace codavert
