// The grammar of terminal input: byte classes, CSI and SS3 sequences and
// their parameters, the strings skipped whole, mouse reports, the replies
// to the program's queries, and the 8-bit forms of the introducers.
#include "console/terminal/input_grammar.h"

#include <algorithm>
#include <utility>

namespace codavert {

namespace {

constexpr char kEsc = '\x1b';

// The C1 controls the grammar reads (U+0080 + the byte after ESC of their
// 7-bit forms).
constexpr char32_t kDcs = 0x90, kSos = 0x98, kCsi = 0x9b, kSt = 0x9c, kOsc = 0x9d, kPm = 0x9e,
                   kApc = 0x9f, kSs3 = 0x8f;

// True for the bytes that may end a CSI or SS3 sequence.
bool IsFinal(char ch) {
  return ch >= 0x40 && ch <= 0x7e;
}

// True for the parameter bytes of a CSI or SS3 sequence.
bool IsParameter(char ch) {
  return ch >= 0x30 && ch <= 0x3f;
}

// True for the intermediate bytes of a CSI sequence.
bool IsIntermediate(char ch) {
  return ch >= 0x20 && ch <= 0x2f;
}

// True for the byte after ESC that opens a string: OSC, DCS, APC, PM, SOS.
bool OpensString(char ch) {
  return ch == ']' || ch == 'P' || ch == '_' || ch == '^' || ch == 'X';
}

// True for the 8-bit forms of those.
bool OpensString(char32_t c1) {
  return c1 == kOsc || c1 == kDcs || c1 == kApc || c1 == kPm || c1 == kSos;
}

// The largest coordinate a mouse report may carry.
constexpr int kMaxCoordinate = 10000;

// A mouse event from the button number of a report (X10 or SGR) and its
// cell; nullopt for motion, sideways wheels and cells outside any screen.
std::optional<MouseEvent> MouseOf(int button, int col, int row, bool release) {
  if (col < 1 || row < 1 || col > kMaxCoordinate || row > kMaxCoordinate) return std::nullopt;
  if (button < 0 || (button & 32) != 0) return std::nullopt;  // motion
  MouseEvent m;
  m.row = row;
  m.col = col;
  if ((button & 64) != 0) {
    if (release) return std::nullopt;
    switch (button & 3) {
      case 0:
        m.action = MouseAction::kWheelUp;
        return m;
      case 1:
        m.action = MouseAction::kWheelDown;
        return m;
      default:
        return std::nullopt;
    }
  }
  constexpr MouseButton kButtons[] = {MouseButton::kLeft, MouseButton::kMiddle, MouseButton::kRight,
                                      MouseButton::kNone};
  m.button = kButtons[button & 3];
  m.action =
      release || m.button == MouseButton::kNone ? MouseAction::kRelease : MouseAction::kPress;
  return m;
}

}  // namespace

CsiParams ParseCsiParams(std::string_view bytes) {
  constexpr int kBound = 100000;
  CsiParams p;
  for (auto& v : p.values) v.fill(-1);
  if (!bytes.empty() && bytes[0] >= '<' && bytes[0] <= '?') {
    p.marker = bytes[0];
    bytes.remove_prefix(1);
  }
  std::size_t field = 0, sub = 0;
  p.count = 1;
  for (char ch : bytes) {
    if (ch == ';') {
      ++field, sub = 0;
      p.count = std::min(field + 1, p.values.size());
    } else if (ch == ':') {
      ++sub;
    } else if (ch >= '0' && ch <= '9' && field < p.values.size() && sub < 3) {
      int& v = p.values[field][sub];
      v = std::min(std::max(v, 0) * 10 + (ch - '0'), kBound);
    }
  }
  if (bytes.empty()) p.count = 0;
  return p;
}

InputGrammar::InputGrammar(const LiteralSequences& literals, InputCodeset codeset)
    : literals_(literals), codeset_(std::move(codeset)) {}

const LiteralSequences::value_type* InputGrammar::LongestLiteral(std::string_view bytes) const {
  for (std::size_t n = std::min(bytes.size(), kMaxSequence); n >= 2; --n) {
    auto it = literals_.find(bytes.substr(0, n));
    if (it != literals_.end()) return &*it;
  }
  return nullptr;
}

bool InputGrammar::StartsLiteral(std::string_view bytes) const {
  if (bytes.size() >= kMaxSequence) return false;
  auto it = literals_.upper_bound(bytes);
  return it != literals_.end() && it->first.size() > bytes.size() &&
         std::string_view(it->first).substr(0, bytes.size()) == bytes;
}

InputGrammar::Step InputGrammar::Scan(std::string_view bytes) const {
  const auto b = static_cast<unsigned char>(bytes[0]);
  if (b == kEsc) return ScanEscape(bytes);
  if (b < 0x80) return {Kind::kToken, 1, CharToken{b}};
  const CodedChar ch = codeset_.Read(bytes);
  switch (ch.kind) {
    case CodedChar::Kind::kIncomplete:
      return {Kind::kIncomplete};
    case CodedChar::Kind::kInvalid:
      return {Kind::kSkip, ch.length};
    case CodedChar::Kind::kCharacter:
      break;
  }
  if (ch.cp >= kFirstC1 && ch.cp <= kLastC1) return ScanC1(bytes, ch.length, ch.cp);
  return {Kind::kToken, ch.length, CharToken{ch.cp}};
}

InputGrammar::Step InputGrammar::ScanEscape(std::string_view bytes) const {
  if (bytes.size() == 1) return {Kind::kIncomplete};
  const char b = bytes[1];
  // A cursor report expected wins over the key with the same bytes.
  if (b == '[' && report_expected_) {
    Step csi = ScanCsi(bytes, 2);
    if (csi.token && std::holds_alternative<CursorReport>(*csi.token)) return csi;
  }
  if (StartsLiteral(bytes)) return {Kind::kIncomplete};
  if (const auto* match = LongestLiteral(bytes)) {
    return {Kind::kToken, match->first.size(), LiteralToken{match->second}};
  }
  if (b == '[') return ScanCsi(bytes, 2);
  if (b == 'O') return ScanSs3(bytes, 2);
  // A string opens only when something follows its opener: ESC P and ESC X
  // alone are Alt+P and Alt+X (settled by the pause).
  if (OpensString(b)) {
    if (bytes.size() == 2) return {Kind::kIncomplete};
    return {Kind::kString, 2};
  }
  // ESC before a control byte, another ESC or a non-ASCII character is an
  // ESC on its own.
  const auto u = static_cast<unsigned char>(b);
  if (u < 0x20 || u >= 0x7f) return {Kind::kToken, 1, CharToken{kEsc}};
  return {Kind::kToken, 2, EscapeToken{b}};
}

InputGrammar::Step InputGrammar::ScanC1(std::string_view bytes, std::size_t intro,
                                        char32_t c1) const {
  if (c1 == kCsi) return ScanCsi(bytes, intro);
  if (c1 == kSs3) return ScanSs3(bytes, intro);
  // No key sends an 8-bit opener (ESC ] alone may be Alt+], ESC P Alt+P):
  // it opens its string at once, whenever the rest comes.
  if (OpensString(c1)) return {Kind::kString, intro};
  // ST without a string, and the C1 controls no terminal sends as input.
  return {Kind::kSkip, intro};
}

InputGrammar::Step InputGrammar::ScanCsi(std::string_view bytes, std::size_t intro) const {
  if (bytes.size() == intro) return {Kind::kIncomplete};
  // Linux console F1-F5: ESC [ [ and one letter.
  if (bytes[intro] == '[') {
    if (bytes.size() == intro + 1) return {Kind::kIncomplete};
    if (!IsFinal(bytes[intro + 1])) return {Kind::kSkip, intro + 1};
    CsiParams linux = ParseCsiParams({});
    linux.marker = '[';
    return {Kind::kToken, intro + 2,
            SequenceToken{SequenceToken::Kind::kCsi, linux, bytes[intro + 1]}};
  }
  // A mouse report in the old form: ESC [ M and three bytes, each 32 more
  // than the button number, the column and the row.
  if (bytes[intro] == 'M') {
    const std::size_t length = intro + 4;
    if (bytes.size() < length) return {Kind::kIncomplete};
    const auto at = [&](std::size_t i) {
      return static_cast<unsigned char>(bytes[intro + i]) - 32;
    };
    const int button = at(1);
    if (auto m = MouseOf(button, at(2), at(3), (button & 3) == 3 && (button & 64) == 0)) {
      return {Kind::kToken, length, *m};
    }
    return {Kind::kSkip, length};
  }
  std::size_t i = intro;
  while (i < bytes.size() && i < kMaxSequence && IsParameter(bytes[i])) ++i;
  while (i < bytes.size() && i < kMaxSequence && IsIntermediate(bytes[i])) ++i;
  if (i == kMaxSequence) return {Kind::kLongCsi, i};
  if (i == bytes.size()) return {Kind::kIncomplete};
  if (IsFinal(bytes[i])) return CsiStep(i + 1, bytes.substr(intro, i - intro), bytes[i]);
  // Broken off by a byte that cannot continue it: dropped, and the byte is
  // decoded on its own.
  return {Kind::kSkip, i};
}

InputGrammar::Step InputGrammar::ScanSs3(std::string_view bytes, std::size_t intro) const {
  std::size_t i = intro;
  while (i < bytes.size() && i < kMaxSequence && IsParameter(bytes[i])) ++i;
  if (i == kMaxSequence) return {Kind::kLongSs3, i};
  if (i == bytes.size()) return {Kind::kIncomplete};
  if (IsFinal(bytes[i])) {
    const SequenceToken ss3{SequenceToken::Kind::kSs3,
                            ParseCsiParams(bytes.substr(intro, i - intro)), bytes[i]};
    return {Kind::kToken, i + 1, ss3};
  }
  // Broken off by a byte that cannot continue it: ESC O alone is an
  // opener nothing continued; anything else is dropped and the byte is
  // decoded on its own.
  if (i == intro && bytes[0] == kEsc) return {Kind::kToken, 2, EscapeToken{'O'}};
  return {Kind::kSkip, i};
}

InputGrammar::Step InputGrammar::CsiStep(std::size_t length, std::string_view parameters,
                                         char final) const {
  // Intermediate bytes make sequences the program has no use for.
  if (!parameters.empty() && IsIntermediate(parameters.back())) return {Kind::kSkip, length};
  const CsiParams p = ParseCsiParams(parameters);
  switch (p.marker) {
    case '<':
      if ((final == 'M' || final == 'm') && p.count == 3) {
        if (auto m = MouseOf(p.At(0), p.At(1), p.At(2), final == 'm')) {
          return {Kind::kToken, length, *m};
        }
      }
      return {Kind::kSkip, length};
    case '?':
      if (final == 'u') {
        return {Kind::kToken, length,
                TerminalReply{TerminalReply::Kind::kKeyboardFlags, p.At(0, 0)}};
      }
      if (final == 'c') {
        return {Kind::kToken, length, TerminalReply{TerminalReply::Kind::kDeviceAttributes}};
      }
      return {Kind::kSkip, length};
    case 0:
      break;
    default:
      return {Kind::kSkip, length};
  }
  if (final == 'R' && report_expected_ && p.count == 2 && p.At(0) > 0 && p.At(1) > 0) {
    return {Kind::kToken, length, CursorReport{p.At(0), p.At(1)}};
  }
  return {Kind::kToken, length, SequenceToken{SequenceToken::Kind::kCsi, p, final}};
}

// A string ends at BEL or ST (ESC \, or its 8-bit form). A control byte, or
// an ESC or C1 control that starts anything else, cuts it off: strings
// carry printable text only, so the byte is a key or a new sequence and is
// decoded as such. Nothing else ends it, however long: its body is skipped
// as it comes (nothing of it is kept), never decoded as keys.
bool InputGrammar::SkipString() {
  while (start_ < buffer_.size()) {
    const char ch = buffer_[start_];
    const auto u = static_cast<unsigned char>(ch);
    std::size_t length = 1;
    if (ch == '\a') {
      ++start_;
      mode_ = Mode::kBytes;
      return true;
    }
    if (ch == kEsc) {
      if (start_ + 1 == buffer_.size()) return false;
      if (buffer_[start_ + 1] == '\\') {
        start_ += 2;
        mode_ = Mode::kBytes;
      } else {
        DropString();
      }
      return true;
    }
    if (u < 0x20 || ch == '\x7f') {
      DropString();
      return true;
    }
    if (u >= 0x80) {
      const CodedChar c = codeset_.Read(Rest());
      if (c.kind == CodedChar::Kind::kIncomplete) return false;
      if (c.kind == CodedChar::Kind::kCharacter && c.cp >= kFirstC1 && c.cp <= kLastC1) {
        if (c.cp == kSt) {
          start_ += c.length;
          mode_ = Mode::kBytes;
        } else {
          DropString();
        }
        return true;
      }
      length = c.length;
    }
    start_ += length;
    string_begun_ = true;
  }
  return false;
}

void InputGrammar::DropString() {
  // An opener with nothing in it was no string: ESC and the opener.
  if (!string_begun_ && string_opener_ != 0) tokens_.emplace_back(EscapeToken{string_opener_});
  mode_ = Mode::kBytes;
}

bool InputGrammar::SkipLongCsi() {
  while (start_ < buffer_.size()) {
    const char ch = buffer_[start_];
    if (IsParameter(ch) || (!long_ss3_ && IsIntermediate(ch))) {
      ++start_;
      continue;
    }
    if (IsFinal(ch)) ++start_;
    mode_ = Mode::kBytes;
    return true;
  }
  return false;
}

// Every byte is looked at a bounded number of times: sequences are kept
// whole only up to kMaxSequence bytes, strings and longer sequences are
// skipped as they come.
void InputGrammar::Decode() {
  while (start_ < buffer_.size()) {
    if (mode_ == Mode::kString) {
      if (!SkipString()) return;
      continue;
    }
    if (mode_ == Mode::kLongCsi) {
      if (!SkipLongCsi()) return;
      continue;
    }
    Step step = Scan(Rest());
    switch (step.kind) {
      case Kind::kIncomplete:
        return;
      case Kind::kString:
        mode_ = Mode::kString;
        string_opener_ = buffer_[start_] == kEsc ? buffer_[start_ + 1] : '\0';
        string_begun_ = false;
        break;
      case Kind::kLongCsi:
      case Kind::kLongSs3:
        mode_ = Mode::kLongCsi;
        long_ss3_ = step.kind == Kind::kLongSs3;
        break;
      case Kind::kToken:
        if (std::holds_alternative<CursorReport>(*step.token)) report_expected_ = false;
        tokens_.push_back(std::move(*step.token));
        break;
      case Kind::kSkip:
        break;
    }
    start_ += step.length;
  }
}

// Drops the bytes already scanned, then keeps the new ones.
void InputGrammar::Feed(std::string_view bytes) {
  buffer_.erase(0, start_);
  start_ = 0;
  buffer_.append(bytes);
}

std::optional<Token> InputGrammar::Next() {
  if (tokens_.empty()) Decode();
  if (tokens_.empty()) return std::nullopt;
  Token token = std::move(tokens_.front());
  tokens_.pop_front();
  return token;
}

InputGrammar::Unfinished InputGrammar::Held() {
  Decode();
  if (mode_ == Mode::kString) return Unfinished::kString;
  if (mode_ == Mode::kLongCsi) return Unfinished::kPause;
  const std::string_view rest = Rest();
  if (rest.empty()) return Unfinished::kNothing;
  if (rest == "\x1b" || (rest.size() == 2 && rest[0] == kEsc && OpensString(rest[1]))) {
    return Unfinished::kEscape;
  }
  return Unfinished::kPause;
}

void InputGrammar::Settle() {
  for (;;) {
    Decode();
    if (mode_ == Mode::kString) return;
    if (mode_ == Mode::kLongCsi) {
      mode_ = Mode::kBytes;
      continue;
    }
    const std::string_view rest = Rest();
    if (rest.empty()) return;
    if (rest == "\x1b") {
      tokens_.emplace_back(CharToken{kEsc});
    } else if (rest.size() == 2 && rest[0] == kEsc &&
               (rest[1] == '[' || rest[1] == 'O' || OpensString(rest[1]))) {
      tokens_.emplace_back(EscapeToken{rest[1]});
    } else if (const auto* match = LongestLiteral(rest)) {
      tokens_.emplace_back(LiteralToken{match->second});
      start_ += match->first.size();
      continue;
    }
    start_ = buffer_.size();
    return;
  }
}

}  // namespace codavert
