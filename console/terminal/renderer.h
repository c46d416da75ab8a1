// The renderer: turns the screen model into the bytes a terminal needs to
// show it, sending only what changed since the last update. It writes every
// escape sequence the terminal console sends, and keeps what it believes the terminal
// shows (cells, cursor, attribute, character set) to send the difference;
// it does no I/O itself: the model and the terminal's capabilities go in,
// bytes come out.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/model/colors.h"
#include "console/model/screen.h"
#include "console/terminal/terminal_description.h"

namespace codavert {

// The foreground that shows underlined where the terminal has no colours:
// the red of the command letters, which marks every key to press (the menu
// bars, the key lines, the help pages' keys), so that the keys stand out
// in monochrome too. Bold is taken: it shows the bright colours.
inline constexpr int kUnderlinedInMonochrome = color::kRed;

// How a code is shown where the terminal has no UTF-8: one printable ASCII
// character, sent in the line-drawing set when alt is set.
struct LegacyGlyph {
  char ch = ' ';
  bool alt = false;
  friend bool operator==(const LegacyGlyph&, const LegacyGlyph&) = default;
};

// The legacy glyph of a code on a terminal whose line-drawing set has the
// acsc pairs given (empty: no line-drawing set).
LegacyGlyph LegacyGlyphOf(std::uint8_t code, std::string_view acsc);

// A mode a command may leave set on the terminal, and how it is put back:
// through the entry's own string where it has one, else the form ANSI
// terminals take.
struct ModeReset {
  std::string_view capability;  // terminfo's name for the string; "": none
  std::string_view common;      // sent where the entry lacks it; "": nothing
};

// Every mode put back after a command, in the order they are sent, none of
// them moving the cursor: the normal screen first, as the other modes hold
// for it. Origin mode goes with the scroll region (WholeScreenAt), since
// putting back either homes the cursor.
inline constexpr ModeReset kModeResets[] = {
    // The normal screen, without the cursor restore of rmcup's 1049 form,
    // which would move the cursor off where the output ended.
    {"", "\x1b[?1047l"},
    {"sgr0", "\x1b[0m"},  // attributes
    // The character sets: the entry's own way out of its line-drawing set,
    // then G0 as ASCII and shifted in, whatever sets the command chose.
    {"rmacs", ""},
    {"", "\x1b(B\x0f"},
    {"", "\x1b[?5l"},           // reverse video (terminfo has no string for it)
    {"rmir", "\x1b[4l"},        // insert mode
    {"smam", "\x1b[?7h"},       // automatic margins
    {"rmkx", "\x1b[?1l\x1b>"},  // cursor keys and keypad
    {"Se", ""},                 // the cursor's shape, where the terminal has shapes
    {"cnorm", "\x1b[?25h"},     // the cursor shown, as normal
    {"BD", "\x1b[?2004l"},      // bracketed paste
    {"", "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l"},  // mouse reports
    {"fd", "\x1b[?1004l"},                                                       // focus reports
};

class Renderer {
 public:
  explicit Renderer(RenderCaps caps);

  // The bytes that bring the terminal from what it shows to the screen:
  // empty when nothing changed. After Invalidate (and at first) they clear
  // the terminal and paint every cell.
  std::string Update(const Screen& screen);
  // The terminal no longer shows what the renderer last sent (a resize, the
  // terminal handed to another program): the next update repaints all.
  void Invalidate();
  // Bytes that give the terminal back: attributes reset (then, when given,
  // the colours of colours set, for what another program writes next), the
  // cursor shown at row, column.
  std::string Leave(int row, int col, std::optional<Attr> colours = std::nullopt);
  // Bytes that put back, without moving the cursor, the modes another
  // program may have left set on the terminal.
  std::string ModesReset() const;
  // Bytes that make the whole screen scroll again and give up origin mode,
  // then put the cursor at row, column of the screen.
  static std::string WholeScreenAt(int row, int col);
  // Bytes that put the cursor at row, column, both given.
  static std::string CursorAt(int row, int col);
  // Bytes that make rows 1..24 scroll (row 25 staying), then put the
  // cursor at row, column.
  static std::string ScrollAreaAt(int row, int col);
  // Bytes that put the cursor at the start of row and open a fresh row
  // below it (scrolling when row is the last of the scrolling rows).
  static std::string FreshRowAt(int row);
  // Bytes that leave the too-small message as it stands: attributes reset,
  // the cursor shown.
  static std::string_view LeaveMessage();
  // The terminal shows what another program left there, with the cursor at
  // row, column: the renderer forgets what it sent. Nothing of what the
  // model holds now is sent for it; every cell the model writes from now
  // on is, and so is everything after the next clear.
  void ForgetShown(const Screen& screen, int row, int col);
  // Whether the terminal has a row below the screen, where the screen's
  // row below is shown; without one it is never sent.
  void SetRowBelow(bool present);
  bool HasRowBelow() const { return below_present_; }
  // Bytes that replace the screen with a message saying the terminal of
  // rows x cols is too small; the next update after it repaints all.
  std::string TooSmall(int rows, int cols);

 private:
  // Appends the shortest cursor move to row, column.
  void MoveTo(std::string& out, int row, int col);
  // Length of the run of blanks of one attribute from row, col that is
  // worth erasing in one go; 0 when spaces are cheaper or erasing is off.
  int BlankRun(const Screen& screen, int row, int col) const;
  // Appends the attribute changes that make the cell's the current one.
  void SetAttr(std::string& out, const Cell& cell);
  // Appends the terminal's scrolling of rows 1..24 by n rows.
  void Scroll(std::string& out, std::uint64_t n);
  // Appends the switch into or out of the line-drawing set.
  void SetCharset(std::string& out, bool alt);
  // Whether the model's cell stands for what another program left (see
  // foreign_until_).
  bool Foreign(const Screen& screen, int row, int col) const;
  // The cell's attribute as the terminal can show it. Without colours: the
  // bright foregrounds bold, the command letters' red (kUnderlinedInMonochrome)
  // underlined where the cell shows a glyph, and blink.
  Attr Visible(const Cell& cell) const;

  // The bytes of one code's glyph, and whether they go in the line-drawing
  // set.
  struct GlyphBytes {
    std::string bytes;
    bool alt = false;
  };
  // The bytes that show a code point on this terminal.
  GlyphBytes BytesOf(char32_t cp) const;
  // The bytes of a cell's glyph.
  const GlyphBytes& BytesOf(const Cell& cell) const;
  // Makes the glyphs of the chosen page and of the listed pages those of
  // the screen's.
  void FollowPage(const Screen& screen);

  RenderCaps caps_;
  // Whether the line-drawing set is used at all.
  bool line_drawing_ = false;
  // The glyphs of the program's code page 437, and of the chosen page (for
  // the page it was made for).
  std::array<GlyphBytes, 256> glyphs_;
  std::array<GlyphBytes, 256> page_glyphs_;
  const PcPage* page_ = nullptr;
  // The glyphs of each listed page, for the pages they were made for.
  std::vector<std::array<GlyphBytes, 256>> listed_glyphs_;
  std::shared_ptr<const std::vector<ShownPage>> listed_;
  // What the terminal shows; a cell the terminal's contents are unknown for
  // holds a value no model cell has.
  std::array<std::array<Cell, kCols>, kRows> shown_{};
  bool cleared_ = false;
  // Something besides the model changed what the terminal shows.
  bool stale_ = true;
  // The terminal's cursor (0: unknown) and its visibility.
  int row_ = 0;
  int col_ = 0;
  std::optional<bool> cursor_shown_;
  // The terminal's current attribute (none: unknown).
  std::optional<Attr> attr_;
  // Whether the terminal is in the line-drawing set (none: unknown), and
  // whether the set has been made available since the terminal was last
  // taken over.
  std::optional<bool> alt_;
  bool alt_ready_ = false;
  // The row below the screen: whether the terminal has it, and what it shows
  // there (none: unknown).
  bool below_present_ = false;
  std::optional<std::vector<Cell>> below_shown_;
  // Cells the model wrote in this generation or before stand for what the
  // terminal shows after ForgetShown, unknown to the renderer: they are not
  // sent (none: every cell is compared).
  std::optional<std::uint64_t> foreign_until_;
  // The model's counters at the last update.
  std::uint64_t generation_ = 0;
  std::uint64_t scrolls_ = 0;
};

// The input the program asks of the terminal besides plain keys.
struct InputModes {
  // Keys in the keyboard protocol's unambiguous forms (its "disambiguate
  // escape codes" flag), where the terminal has the protocol.
  bool keyboard_protocol = false;
  // Button and wheel reports of the mouse, in the SGR form.
  bool mouse = false;
};
// Bytes that turn those modes on (the keyboard flag pushed), and that turn
// them off again (the flag popped), leaving the terminal's other modes.
std::string InputModesOn(InputModes modes);
std::string InputModesOff(InputModes modes);
// Bytes that ask for the keyboard protocol's flags and then the primary
// device attributes: every terminal answers the second, one with the
// protocol the first too, and before it.
inline constexpr std::string_view kInputQueries = "\x1b[?u\x1b[c";
// Bytes that ask for the cursor's position.
inline constexpr std::string_view kCursorQuery = "\x1b[6n";
// Bytes the crash handler writes before the program dies: they end a
// synchronized update, leave the line-drawing set, reset the attributes and
// show the cursor again, whatever the renderer last sent.
inline constexpr std::string_view kCrashReset = "\x1b[?2026l\x0f\x1b(B\x1b[0m\x1b[?25h\r\n";
// Bytes that show the text after them in a foreground colour (0..15 of
// console/model/colors.h) on the terminal's own lines, outside the screen
// model (the coloured classes of a dump written to standard output): the
// sixteen ANSI colours, which every colour terminal has. kLineColorEnd
// gives the terminal its own colours back.
std::string LineColor(int fg);
inline constexpr std::string_view kLineColorEnd = "\x1b[0m";
// The terminal's bell.
inline constexpr std::string_view kBell = "\a";

}  // namespace codavert
