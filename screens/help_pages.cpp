// The six help pages as data: every piece of text with its row, first
// column and colours, in the order the pieces are written.
#include "screens/reference.h"

namespace codavert {

namespace {

// Page 1: What the program is for and the number bases it converts between.
constexpr Piece kPage1[] = {
    {4, 6, 15, 3, "CODAVERT"},
    {4, 14, 0, 3, " is a base conversion utility written for those who need"},
    {5, 6, 0, 3, "to convert values from Hex to Decimal, Decimal to Hex or Binary to"},
    {6, 6, 0, 3, "Hex etc.., and would like an easier way. Comes in very handy when"},
    {7, 6, 0, 3, "converting information from Hex Dumps or translating communication"},
    {8, 6, 0, 3, "protocols."},
    {10, 6, 15, 3, "    Decimal "},
    {10, 18, 0, 3, "is the base 10 system we use every day, numbers from 0-9."},
    {11, 6, 15, 3, "Hexadecimal "},
    {11, 18, 0, 3, "is the base 16 system used by computing devices, numbers"},
    {12, 18, 0, 3, "from 0-F. Where A=10, B=11, C=12, D=13, E=14 and F=15."},
    {13, 6, 15, 3, "     Binary "},
    {13, 18, 0, 3, "is the base 2 system also used by computing devices,"},
    {14, 18, 0, 3, "numbers from 0-1."},
    {15, 6, 15, 3, "     EBCDIC "},
    {15, 18, 0, 3, "is the mainframes version of values as opposed to ASCII"},
    {16, 18, 0, 3, "used by PC's and many printers. The IBM developed"},
    {17, 18, 0, 3, "Extended Binary Coded Decimal Interchange Code, is used"},
    {18, 18, 0, 3, "for communication between and with all IBM mini and"},
    {19, 18, 0, 3, "mainframe computer equipment."},
    {20, 6, 15, 3, "      ASCII "},
    {20, 18, 0, 3, "or American Standard Code for Information Interchange is"},
    {21, 18, 0, 3, "the most universally used convention for the encoding of"},
    {22, 18, 0, 3, "alphanumeric characters since the introduction of the PC."},
};

// Page 2: The program's files and the first commands.
constexpr Piece kPage2[] = {
    {3, 6, 15, 3, "About the Program"},
    {5, 6, 15, 3, "CODAVERT.EXE "},
    {5, 19, 0, 3, "- main program"},
    {7, 6, 15, 3, "   ASCII.VAL "},
    {7, 19, 0, 3, "- contains all values. Must have to use CODAVERT!"},
    {8, 6, 15, 3, "   ASCII.MNE "},
    {8, 19, 0, 3, "- contains all definitions. Must have to define Mnemonics."},
    {10, 6, 0, 3, "The choices available are made by pressing the "},
    {10, 53, 4, 3, "RED "},
    {10, 57, 0, 3, "highlighted letter"},
    {11, 6, 0, 3, "or key. There is no need to press Enter when selecting these."},
    {13, 6, 15, 3, "Main Menu Selections"},
    {15, 6, 0, 3, "He"},
    {15, 8, 4, 3, "L"},
    {15, 9, 0, 3, "p - gives you this help file."},
    {17, 6, 4, 3, "D"},
    {17, 7, 0, 3, "ecimal - is used to enter an ASCII decimal number from 0 to 255."},
    {18, 11, 0, 3, "Type a valid number and press Enter or leave it blank and press"},
    {19, 11, 0, 3, "Enter for no change. Any associated values are also displayed."},
    {21, 6, 4, 3, "H"},
    {21, 7, 0, 3, "ex - is used to enter an ASCII hex number from 0 to FF."},
    {22, 11, 0, 3, "Type a valid number and press Enter or leave it blank and press"},
    {23, 11, 0, 3, "Enter for no change. Any associated values are also displayed."},
    {24, 11, 0, 3, "Entering a single digit will 0 fill to the left. ie.. D = 0D"},
};

// Page 3: The Binary, Ebcdic and Character commands.
constexpr Piece kPage3[] = {
    {3, 6, 15, 3, "Main Menu Selections Continued"},
    {5, 6, 4, 3, "B"},
    {5, 7, 0, 3, "inary - is used to enter an ASCII binary number from 0 to 11111111."},
    {6, 11, 0, 3, "Type a valid number and press Enter or leave it blank and press"},
    {7, 11, 0, 3, "Enter for no change. Any associated values are also displayed."},
    {8, 11, 0, 3, "Entering less than 8 digits will 0 fill to the left."},
    {9, 11, 0, 3, "ie.. 1010 = 00001010"},
    {11, 6, 4, 3, "E"},
    {11, 7, 0, 3, "bcdic - is used to enter an Ebcdic hex number. Because Ebcdic uses"},
    {12, 11, 0, 3, "values up to 128 decimal, not all values for Ebcdic apply."},
    {13, 11, 0, 3, "Ebcdic does not use most of the IBM extended graphics characters."},
    {14, 11, 0, 3, "Type a valid number and press Enter or leave it blank and press"},
    {15, 11, 0, 3, "Enter for no change. Any associated values are also displayed."},
    {16, 11, 0, 3, "Entering a single digit will 0 fill to the left. ie.. C = 0C"},
    {18, 6, 4, 3, "C"},
    {18, 7, 0, 3, "haracter - is used to enter keyboard characters including CTRL and ALT"},
    {19, 11, 0, 3, "functions of the keys. There is no need to press Enter unless it"},
    {20, 11, 0, 3, "is the character you want defined. Upon typing any character on"},
    {21, 11, 0, 3, "the keyboard, you will get an immediate response. Any associated"},
    {22, 11, 0, 3, "values are also displayed."},
};

// Page 4: The Mnemonic, PrinT, Quit and the two chart commands.
constexpr Piece kPage4[] = {
    {3, 6, 15, 3, "Main Menu Selections Continued"},
    {5, 6, 4, 3, "M"},
    {5, 7, 0, 3, "nemonic - The ANSI standard breaks the ASCII control character"},
    {6, 11, 0, 3, "group into three subgroups. Communication Controls, Format"},
    {7, 11, 0, 3, "Effectors, and Information Effectors. There are also Special"},
    {8, 11, 0, 3, "Control characters. Type a valid Mnemonic and press Enter or"},
    {9, 11, 0, 3, "leave it blank and press Enter for no change. Any associated"},
    {10, 11, 0, 3, "values are also displayed. (See Mnemonics Defined)"},
    {12, 6, 0, 3, "Prin"},
    {12, 10, 4, 3, "T"},
    {12, 11, 0, 3, "- will print the entire 256 character chart to your printer."},
    {14, 6, 4, 3, "Q"},
    {14, 7, 0, 3, "uit - will exit this program and return you to DOS."},
    {16, 6, 0, 3, "He"},
    {16, 8, 4, 3, "X"},
    {16, 9, 0, 3, "-Chart - will display an ASCII hex chart on the screen with all"},
    {17, 11, 0, 3, "256 characters. The left hand column is the first digit while the"},
    {18, 11, 0, 3, "top row is the second digit. ie.. 0D where 0 = left, D = top."},
    {20, 6, 0, 3, "B"},
    {20, 7, 4, 3, "I"},
    {20, 8, 0, 3, "nary-Chart - will display an ASCII binary chart on the screen"},
    {21, 11, 0, 3, "with all 256 characters. The top row are the first four digits"},
    {22, 11, 0, 3, "while the left column are the last four digits."},
    {23, 11, 0, 3, "ie.. 01100111 where 0110 = top, 0111 = left."},
};

// Page 5: Next, Previous, the definitions and the command shell.
constexpr Piece kPage5[] = {
    {3, 6, 15, 3, "Main Menu Selections Continued"},
    {5, 6, 4, 3, "N"},
    {5, 7, 0, 3, "ext - will increment the chart and all associated values."},
    {6, 11, 0, 3, "When the highest value is reached, it will wrap to the lowest."},
    {8, 6, 4, 3, "P"},
    {8, 7, 0, 3, "revious - will decrement the chart and all associated values."},
    {9, 11, 0, 3, "When the lowest value is reached, it will wrap to the highest."},
    {11, 6, 0, 3, "Mnemonic-De"},
    {11, 17, 4, 3, "F"},
    {11, 18, 0, 3, "inition - will define the Mnemonic currently displayed,"},
    {12, 11, 0, 3, "or allow you to select from the list. Each control character"},
    {13, 11, 0, 3, "is defined as to its group and purpose."},
    {15, 6, 4, 3, "R"},
    {15, 7, 0, 3, "un-Command - allows you to run a DOS Shell without removing"},
    {16, 11, 0, 3, "CODAVERT from memory. After completing your tasks in DOS, type"},
    {17, 11, 0, 3, "EXIT to return to CODAVERT."},
};

// Page 6: How the bits of a byte (65, the character A) make up its decimal and
// hexadecimal values.
constexpr Piece kPage6[] = {
    {3, 7, 15, 3, "Sample Conversion Chart"},
    {4, 6, 0, 3, "┌──────┬──────┬──────┬──────┬──────┬──────┬──────┬──────┐"},
    {5, 6, 0, 3, "│   7  │    6 │    5 │    4 │    3 │    2 │    1 │     0│<- POWER of 2"},
    {6, 6, 0, 3, "│  2   │   2  │   2  │   2  │   2  │   2  │   2  │    2 │<─ BASE 2"},
    {7, 6, 0, 3, "├──────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┤"},
    {8, 6, 0, 3, "│ 128  │  64  │  32  │  16  │   8  │   4  │   2  │   1  │<─┬DEC WEIGHT"},
    {9, 6, 0, 3, "╞══════╪══════╪══════╪══════╪══════╪══════╪══════╪══════╡  │"},
    {10, 6, 0, 3, "│  0   │   "},
    {10, 17, 15, 3, "1"},
    {10, 18, 0, 3, "  │   0  │   0  │   0  │   0  │   0  │   "},
    {10, 59, 15, 3, "1"},
    {10, 60, 0, 3, "  │<─1=DEC VALUE"},
    {11, 6, 0, 3, "└──────┴──────┴──────┴──────┴──────┴──────┴──────┴──────┘"},
    {12, 6, 15, 3, "└──────── 64 ─────────────────── + ───────────────── 1 ─┘   =DEC 65"},
    {13, 6, 15, 3, "└──────────────────── 1 BYTE = 8 BITS ──────────────────┘   =CHR  A"},
    {14, 6, 0, 3, "┌──────┬──────┬──────┬──────┬──────┬──────┬──────┬──────┐"},
    {15, 6, 0, 3, "│   3  │    2 │    1 │    0 │    3 │    2 │    1 │    0 │<─ POWER of 2"},
    {16, 6, 0, 3, "│  2   │   2  │   2  │   2  │   2  │   2  │   2  │   2  │<─ BASE 2"},
    {17, 6, 0, 3, "├──────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┤"},
    {18, 6, 0, 3, "│  8   │   4  │   2  │   1  │   8  │   4  │   2  │   1  │<─┬HEX WEIGHT"},
    {19, 6, 0, 3, "╞══════╪══════╪══════╪══════╪══════╪══════╪══════╪══════╡  │"},
    {20, 6, 0, 3, "│  0   │   "},
    {20, 17, 15, 3, "1"},
    {20, 18, 0, 3, "  │   0  │   0  │   0  │   0  │   0  │   "},
    {20, 59, 15, 3, "1"},
    {20, 60, 0, 3, "  │<─1=HEX VALUE"},
    {21, 6, 0, 3, "└──────┴──────┴──────┴──────┴──────┴──────┴──────┴──────┘"},
    {22, 6, 15, 3, "└───────── 4 ──────────────┘ └────────────────────── 1 ─┘   =HEX 41"},
    {23, 6, 15, 3, "└─── 1 NIBBLE = 4 BITS ────┘ └─── 1 NIBBLE = 4 BITS ────┘   =CHR  A"},
    {24, 6, 15, 3, "└───────────────── 2 NIBBLES = 1 BYTE ──────────────────┘"},
};

}  // namespace

const std::array<std::span<const Piece>, 6> kHelpPages = {
    kPage1, kPage2, kPage3, kPage4, kPage5, kPage6,
};

}  // namespace codavert
