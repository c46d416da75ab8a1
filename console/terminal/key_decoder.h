// The key decoder: the one place that reads the bytes a terminal sends. It
// cuts them into typed input events: keys (as the program's key texts: one
// character, or code 0 and a PC scan code), mouse events, cursor position
// reports and the terminal's answers to queries; the strings and unknown
// sequences a terminal may send are skipped whole. The grammar
// (input_grammar.h) cuts the bytes, the PC keys (pc_keys.h) say what they
// mean, and the locale's codeset (locale_codeset.h) reads the characters.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/base/input.h"
#include "console/model/code_pages.h"
#include "console/terminal/input_grammar.h"
#include "console/terminal/terminfo.h"

namespace codavert {

// A key: its text for the program, and whether it is a character typed as
// itself whose code is also a control key's (Input::glyph).
struct KeyEvent {
  std::string text;
  bool glyph = false;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// A character typed that the PC page has no code for: no key.
struct UncodedCharacter {
  char32_t cp;
  friend bool operator==(const UncodedCharacter&, const UncodedCharacter&) = default;
};

using InputEvent =
    std::variant<KeyEvent, UncodedCharacter, MouseEvent, CursorReport, TerminalReply>;

// How long a sequence or character that has begun (ESC [, ESC O, a mouse
// report, the first bytes of a UTF-8 character) waits after its last byte
// for the rest, when the lone ESC's pause is shorter: no key sends those
// bytes alone, and over a slow link the pieces of one sequence come further
// apart than a person types Esc and another key.
inline constexpr std::chrono::milliseconds kSequencePause{1000};

class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;

  // A decoder for a terminal with the given key strings (from its terminfo
  // entry), with the built-in xterm, VT220 and Linux-console sequences as
  // fallback. Characters arrive in the given codeset: UTF-8, or a
  // single-byte set such as ISO-8859-1 (iconv's names); a character outside
  // the PC page they are read in (UseCodePage; 437 until then) is no key but an UncodedCharacter. A
  // lone ESC (or ESC and a string's opener: Alt+P) is settled when no byte has come for the pause
  // after its last one; a sequence or character begun, when none has come for kSequencePause (or
  // the pause, when longer).
  KeyDecoder(const KeyStrings& keys, std::string_view codeset, std::chrono::milliseconds pause);
  ~KeyDecoder();
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  // Reads typed characters as their codes in page; the page outlives the
  // decoder.
  void UseCodePage(const PcPage& page);

  // Appends bytes read from the terminal at the time given.
  void Feed(std::string_view bytes, Clock::time_point at);
  // The next complete event, if the buffered bytes hold one.
  std::optional<InputEvent> Next();
  // The next key or mouse event as the program reads it (a character
  // without a code as an uncoded read without a key); the terminal's
  // replies that nobody asked for are dropped on the way.
  std::optional<Input> NextInput();

  // Takes the first cursor position report out of the buffered input; the
  // other events stay, in order. The next CSI row ; col R is taken for a
  // report only while one is expected (it is also Shift+F3 with
  // modifiers): from ExpectCursorReport(true) until a report comes or
  // ExpectCursorReport(false).
  void ExpectCursorReport(bool expected);
  std::optional<CursorReport> TakeCursorReport();
  // Takes the first terminal reply out of the buffered input; the other
  // events stay, in order.
  std::optional<TerminalReply> TakeTerminalReply();

  // When the unfinished input is to be settled if no byte comes before:
  // the pause (or the sequence pause) after the last byte came. nullopt when nothing waits for a
  // pause: nothing is unfinished, or a string (OSC, DCS, APC, PM, SOS) has
  // begun, which only its terminator or a control byte ends.
  std::optional<Clock::time_point> SettleTime();
  // No more bytes came: a lone ESC becomes the Esc key, ESC O, ESC P and
  // ESC X alone Alt with the letter, an unfinished sequence is dropped; a
  // string begun stays.
  void Settle();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace codavert
