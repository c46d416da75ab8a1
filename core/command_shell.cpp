// The command shell: the program's own prompt for operating-system commands,
// with the banner, the current directory as the prompt, the 40-column
// command line, and the starting directory made current again on EXIT.
#include "core/command_shell.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/base/utf8.h"
#include "console/base/visible_text.h"
#include "console/model/cp437.h"
#include "console/model/screen.h"
#include "ui/draw.h"
#include "ui/field_editor.h"

namespace codavert {

namespace {

// The shell's text, and its banner.
constexpr Colors kShellColors{color::kGrey, color::kBlack};
constexpr Colors kBannerColors{color::kWhite, color::kRed};

// The most characters the command line holds.
constexpr int kLineWidth = 40;
// The banner's first column.
constexpr int kBannerCol = 23;

// The command line takes every key but Enter and Backspace, as typed, in
// white on black, and blanks itself without a line end.
constexpr KeyRule kCommandKeys{.accepted = {},
                               .any_key = true,
                               .upper_case = false,
                               .colors = kShellColors,
                               .blank_line_end = false};

// The banner on the current row, then its line end and one empty row.
void ShowBanner(Console& con) {
  con.Locate(std::nullopt, kBannerCol);
  Write(con, kBannerColors, " Type \"EXIT\" to return to CODAVERT ");
  UseColors(con, kShellColors);
  con.PutLine("");
  con.PutLine("");
}

// The prompt (codes of the chosen page) and the blank command line after it; returns the line's row
// and column. A prompt too long for the line to fit after it on the same row has the line start on
// the next row.
std::pair<int, int> ShowPrompt(Console& con, std::string_view prompt) {
  con.Locate(std::nullopt, 1, kCursorShown);
  con.PutCodes(prompt);
  if (con.screen().CursorCol() + kLineWidth - 1 > kCols) con.PutLine("");
  const int row = con.screen().CursorRow();
  const int col = con.screen().CursorCol();
  con.PutText(Rep(kLineWidth, " "));
  con.Locate(row, col, kCursorShown);
  return {row, col};
}

// The prompt for a directory (its name as UTF-8 text), as codes of the
// chosen PC page: the name is
// the user's, typed in that page, so it shows in it as the typed line does;
// a character the page lacks shows as "?". The name may hold any byte but
// NUL: a line feed or an escape in it is shown as an escape (\n, \e), and a
// character whose code the screen acts on (◙ is code 10) as "?", so that
// nothing in it is acted on and the prompt is the whole name on one row.
std::string PromptCodes(std::string_view directory, const PcPage& page) {
  const std::string shown = VisibleText(directory, VisibleCharset::kUtf8) + ">";
  std::string codes;
  for (std::size_t i = 0; i < shown.size();) {
    const Utf8Char ch = DecodeUtf8(shown.substr(i));
    i += std::max<std::size_t>(ch.length, 1);
    const std::optional<std::uint8_t> code =
        ch.kind == Utf8Char::Kind::kCharacter ? page.CodeOf(ch.cp) : std::nullopt;
    codes += code && !ActsOnScreen(*code) ? static_cast<char>(*code) : '?';
  }
  return codes;
}

// The line as handed to the interpreter: the characters it shows, as UTF-8
// text. A character typed as itself is its glyph (♪ typed is ♪, never the
// carriage return of Enter); a key's code is the character it stands for
// (ShownCharacter: Tab is the tab). Extended keys (code 0 and a scan code)
// cannot be part of a command and are left out.
std::string CommandText(const std::vector<FieldKey>& keys, const PcPage& page) {
  std::string out;
  for (const FieldKey& k : keys) {
    if (k.text.size() != 1) continue;
    const auto code = static_cast<std::uint8_t>(k.text[0]);
    const std::optional<char32_t> shown = k.glyph ? page.Glyph(code) : ShownCharacter(code, page);
    AppendUtf8(out, shown.value_or(U'\uFFFD'));
  }
  return out;
}

}  // namespace

void CommandShell(Console& con, Session& s) {
  UseColors(con, kShellColors);
  con.ClearScreen();
  const std::string saved = con.CurrentDirectory();
  std::string directory = saved;
  for (;;) {
    ShowBanner(con);
    const auto [row, col] =
        ShowPrompt(con, PromptCodes(con.InterpreterText(directory), con.screen().Page()));
    // The command line has no cancel key: the edit ends with Enter and a text.
    const std::string typed = CommandText(
        *EditFieldKeys(con, s, row, col, kLineWidth, kCommandKeys), con.screen().Page());
    if (typed == "EXIT" || typed == "exit") break;
    con.PutLine("");
    con.RunCommand(typed);
    directory = con.CurrentDirectory();
  }
  con.ChangeDirectory(saved);
}

}  // namespace codavert
