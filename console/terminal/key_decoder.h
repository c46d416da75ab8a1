// The key decoder: the one place that reads the bytes a terminal sends. It
// cuts them into typed input events: keys (as the program's key texts: one
// character, or code 0 and a PC scan code), mouse events, cursor position
// reports and the terminal's answers to queries; the strings and unknown
// sequences a terminal may send are skipped whole. Keys come from the
// sequences of the terminal's terminfo entry, common built-in ones and the
// keyboard protocol of CSI u.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/base/input.h"
#include "console/model/code_pages.h"
#include "console/terminal/terminfo.h"

namespace codavert {

// Modifier bits of a key.
namespace modifier {
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kAlt = 2;
inline constexpr unsigned kCtrl = 4;
}  // namespace modifier

// A key: its text for the program and the modifiers that were held.
struct KeyEvent {
  std::string text;
  unsigned modifiers = 0;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The answer to a cursor position query (CSI 6 n).
struct CursorReport {
  int row = 0;
  int col = 0;
  friend bool operator==(const CursorReport&, const CursorReport&) = default;
};

// The answer to a query about the terminal itself.
struct TerminalReply {
  enum class Kind {
    kDeviceAttributes,  // primary device attributes (CSI ? ... c)
    kKeyboardFlags,     // the keyboard protocol's flags (CSI ? flags u)
  };
  Kind kind = Kind::kDeviceAttributes;
  int value = 0;  // the flags of kKeyboardFlags
  friend bool operator==(const TerminalReply&, const TerminalReply&) = default;
};

using InputEvent = std::variant<KeyEvent, MouseEvent, CursorReport, TerminalReply>;

// The characters of a single-byte codeset at bytes 0x80..0xFF (iconv's
// names), U+0000 where a byte has none; all U+0000 for UTF-8, ASCII or a
// codeset iconv does not know.
std::array<char32_t, 128> HighCharacters(std::string_view codeset);

class KeyDecoder {
 public:
  // A decoder for a terminal with the given key strings (from its terminfo
  // entry), with the built-in xterm, VT220 and Linux-console sequences as
  // fallback. Characters arrive in the given codeset: UTF-8, or a
  // single-byte set such as ISO-8859-1 (iconv's names); a character outside
  // the page they are read in (UseCodePage) is dropped.
  explicit KeyDecoder(const KeyStrings& keys, std::string_view codeset = "UTF-8");
  ~KeyDecoder();
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  // Reads typed characters as their codes in page (page 437 until then):
  // the page must outlive the decoder.
  void UseCodePage(const PcPage& page);
  // Appends bytes read from the terminal.
  void Feed(std::string_view bytes);
  // The next complete event, if the buffered bytes hold one.
  std::optional<InputEvent> Next();
  // The next key or mouse event as the program reads it; the terminal's
  // replies that nobody asked for are dropped on the way.
  std::optional<Input> NextInput();
  // Takes the first cursor position report out of the buffered input; the
  // other events stay, in order. The next CSI row ; col R is taken for a
  // report only while one is awaited (it is also Shift+F3 with modifiers):
  // from AwaitCursorReport() until a report comes or AwaitCursorReport(false).
  void AwaitCursorReport(bool awaited = true);
  std::optional<CursorReport> TakeCursorReport();
  // Takes the first terminal reply out of the buffered input; the other
  // events stay, in order.
  std::optional<TerminalReply> TakeTerminalReply();
  // True when the buffered bytes may still be the start of a longer
  // sequence (a lone ESC, a string not yet ended) and no event is ready; the
  // caller waits briefly, then calls Timeout.
  bool Pending();
  // No more bytes came: a lone ESC becomes the Esc key, an unfinished
  // sequence or string is dropped.
  void Timeout();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace codavert
