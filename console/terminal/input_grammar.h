// The grammar of what a terminal sends: it cuts the byte stream into
// tokens (characters, escape sequences with their parameters, mouse
// reports and the terminal's replies) and skips the strings (OSC, DCS, APC,
// PM, SOS) whole. It knows the forms, not what a key sequence means: that
// is the PC keys' part (pc_keys.h). Introducers come in their 7-bit forms
// (ESC [) and their 8-bit ones (CSI as one byte in a single-byte set, as
// U+009B in UTF-8).
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "console/base/input.h"
#include "console/terminal/locale_codeset.h"

namespace codavert {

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

// The parameters of a CSI or SS3 sequence: an optional private marker (one
// of < = > ?), then numbers separated by ';', each with ':' sub-numbers.
struct CsiParams {
  char marker = 0;
  // Up to four numbers with up to three sub-numbers each; -1: left out.
  std::array<std::array<int, 3>, 4> values;
  std::size_t count = 0;

  // The number at i (its first sub-number), or fallback when left out.
  int At(std::size_t i, int fallback = -1) const {
    return i < count && values[i][0] >= 0 ? values[i][0] : fallback;
  }
};

// Reads parameter bytes; numbers stop growing at a bound, so no input
// overflows them.
CsiParams ParseCsiParams(std::string_view bytes);

// A character: a byte below 128 (the C0 controls and ESC alone included),
// or one the codeset reads above it.
struct CharToken {
  char32_t cp;
};

// ESC and a printable byte that opens no sequence here: ESC x, or an
// opener (ESC O, ESC P, ESC [ ...) that nothing continued.
struct EscapeToken {
  char ch;
};

// A whole control sequence: CSI (with the Linux console's ESC [ [ x as the
// marker '[') or SS3, its parameters and its final byte.
struct SequenceToken {
  enum class Kind { kCsi, kSs3 };
  Kind kind;
  CsiParams params;
  char final;
};

// One of the terminal's own key strings, taken whole: the text it stands
// for.
struct LiteralToken {
  std::string_view text;
};

using Token = std::variant<CharToken, EscapeToken, SequenceToken, LiteralToken, MouseEvent,
                           CursorReport, TerminalReply>;

// The longest sequence kept whole: a longer CSI or SS3 sequence is skipped
// to its end as it comes, and a longer literal sequence is never taken.
inline constexpr std::size_t kMaxSequence = 64;

// Byte strings (each beginning with ESC) taken whole before the grammar's
// own forms, each with the text it stands for: the key strings of the
// terminal's entry, which may send what the grammar would cut otherwise
// (rxvt's ESC [ 2 $).
using LiteralSequences = std::map<std::string, std::string, std::less<>>;

class InputGrammar {
 public:
  // The grammar of a terminal with the given literal sequences (kept by
  // reference) whose characters come in the given codeset.
  InputGrammar(const LiteralSequences& literals, InputCodeset codeset);

  // Appends bytes read from the terminal.
  void Feed(std::string_view bytes);
  // The next whole token, if the buffered bytes hold one.
  std::optional<Token> Next();

  // Whether the bytes held may still become a token: a lone ESC, or ESC
  // and a string's opener (kEscape: a key a person types, Esc or Alt+P,
  // unless more comes at once); a sequence or character not yet ended
  // (kPause); or a string begun (kString), which only its terminator, a
  // control byte ends, never a pause or its length.
  enum class Unfinished { kNothing, kEscape, kPause, kString };
  Unfinished Held();
  // Nothing more came: what waits on a pause is settled (a lone ESC is
  // the ESC character, an opener nothing continued its EscapeToken, the
  // rest dropped); a string begun stays.
  void Settle();

  // While expected, the next CSI row ; col R is a cursor report, not the
  // key with the same bytes (Shift+F3 with modifiers); a report that comes
  // ends the expecting.
  void ExpectCursorReport(bool expected) { report_expected_ = expected; }

 private:
  // What Scan found at the front of the bytes.
  enum class Kind {
    kToken,       // a token of length bytes
    kSkip,        // length bytes that make no token
    kIncomplete,  // bytes that may still become a token
    kString,      // a string opens with these length bytes
    kLongCsi,     // a CSI sequence too long to keep: skipped to its end
    kLongSs3,     // the same for an SS3 sequence
  };
  struct Step {
    Step(Kind k, std::size_t n = 0, std::optional<Token> t = std::nullopt)
        : kind(k), length(n), token(std::move(t)) {}
    Kind kind;
    std::size_t length;
    std::optional<Token> token;
  };
  // How the bytes at the front of the buffer are read.
  enum class Mode { kBytes, kString, kLongCsi };

  Step Scan(std::string_view bytes) const;
  Step ScanEscape(std::string_view bytes) const;
  Step ScanC1(std::string_view bytes, std::size_t intro, char32_t c1) const;
  Step ScanCsi(std::string_view bytes, std::size_t intro) const;
  Step ScanSs3(std::string_view bytes, std::size_t intro) const;
  Step CsiStep(std::size_t length, std::string_view parameters, char final) const;
  // Reads on inside a string or an overlong CSI sequence; false when the
  // buffer ends first.
  bool SkipString();
  bool SkipLongCsi();
  // The string ends without its terminator.
  void DropString();
  // Scans the buffer into tokens_ as far as it goes.
  void Decode();
  // The longest literal sequence that begins bytes, if any; and whether
  // bytes begin a longer one.
  const LiteralSequences::value_type* LongestLiteral(std::string_view bytes) const;
  bool StartsLiteral(std::string_view bytes) const;
  std::string_view Rest() const { return std::string_view(buffer_).substr(start_); }

  const LiteralSequences& literals_;
  InputCodeset codeset_;
  std::string buffer_;
  std::size_t start_ = 0;  // bytes of buffer_ already scanned
  std::deque<Token> tokens_;
  Mode mode_ = Mode::kBytes;
  // Whether the overlong sequence is an SS3 one, which has no intermediate
  // bytes.
  bool long_ss3_ = false;
  // The byte after ESC that opened the string (0: an 8-bit opener), and
  // whether anything came after it.
  char string_opener_ = 0;
  bool string_begun_ = false;
  bool report_expected_ = false;
};

}  // namespace codavert
