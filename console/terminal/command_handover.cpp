// The command handover.
#include "console/terminal/command_handover.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/base/locale_text.h"
#include "console/shell/command_runner.h"
#include "console/terminal/locale_codeset.h"

namespace codavert {

void CommandHandover::Run(std::string_view line) {
  session_.CheckGone();
  // The line as it shows goes to the interpreter in the locale's character
  // set; one the set cannot write is not run, not run with a stand-in.
  const CodesetText typed = InCodeset(line, codeset_);
  if (typed.missing) {
    screen_.PutText("The character set " + codeset_ + " has no ");
    const std::optional<std::uint8_t> code = screen_.Page().CodeOf(*typed.missing);
    screen_.PutGlyphs(std::string(1, static_cast<char>(code.value_or('?'))));
    screen_.PutLine(": the line is not run.");
    return;
  }
  // A stop, resize or end that came in is acted on before the handover.
  session_.HandleSignals();
  const bool drawn = !session_.too_small();

  // The terminal handed over: the screen up to date, the current colours
  // set (the shell screen's 7 on 0, so that the command's output and the
  // rows it scrolls in stand in them whatever the terminal's own default
  // colours), rows 1..24 scrolling, the cursor shown where the model's
  // cursor is, and the saved (cooked) modes back.
  const int from_row = screen_.CursorRow();
  const int from_col = screen_.CursorCol();
  session_.Release(from_row, from_col, drawn ? Renderer::ScrollAreaAt(from_row, from_col) : "",
                   screen_.CurrentAttr());
  std::exception_ptr failure;
  try {
    RunCommandLine(typed.text, {.interactive_shell = "", .capture = false, .end_watch = &session_});
  } catch (const TerminalGone&) {
    session_.GiveBackAfterCommand();
    throw;
  } catch (const Terminated&) {
    session_.GiveBackAfterCommand();
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  session_.ReclaimRawMode();
  if (drawn) {
    TakeBackFromOutput();
  } else {
    // The too-small message comes back at the next flush.
    session_.ShowMessageAgain();
  }
  // The keyboard flag and the mouse reports come back last, after the
  // modes the command may have left were put back.
  session_.ModesOn();
  if (failure) std::rethrow_exception(failure);
}

std::string CommandHandover::NameAsUtf8(std::string_view name) {
  try {
    return Utf8FromCodeset(name, codeset_);
  } catch (const std::runtime_error&) {
    // A set iconv does not know: the name as it is, which the prompt then
    // shows with its bytes above 127 as escapes.
    return std::string(name);
  }
}

void CommandHandover::TakeBackFromOutput() {
  Renderer& renderer = session_.renderer();
  // Modes a command may leave behind, put back without moving the cursor.
  session_.Send(renderer.ModesReset());

  // Where the output ended: asked of the terminal (a cursor position report),
  // with keys typed meanwhile kept for the key decoder.
  session_.Send(kCursorQuery);
  const std::optional<CursorReport> reported = pump_.WaitHalfSecondForCursorReport();
  int row = kRows - 1;
  int col = 1;
  if (reported) {
    row = std::clamp(reported->row, 1, kRows - 1);
    col = std::clamp(reported->col, 1, kCols);
  } else {
    // No answer: the output is taken to end at the bottom, and a fresh row
    // is opened there.
    session_.Send(Renderer::FreshRowAt(kRows - 1));
  }
  // Rows 1..25 scroll as a whole again and origin mode is off (both move
  // the cursor), and the cursor goes back to where the output ended. (A
  // command that left origin mode on had the position reported from the
  // top of its scroll region.)
  session_.Send(Renderer::WholeScreenAt(row, col));

  // What the terminal shows now is the command's: the renderer forgets what
  // it sent, so that nothing is painted over the output and every cell the
  // program writes next is sent.
  screen_.Locate(row, col);
  renderer.ForgetShown(screen_, row, col);
  session_.Send(renderer.Leave(row, col));
}

}  // namespace codavert
