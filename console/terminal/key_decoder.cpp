// The key decoder: the sequence table (built-in xterm, VT220 and Linux-console
// sequences, overlaid with the terminal's terminfo entry), the scanner that
// cuts the byte stream into keys, escape sequences and UTF-8 characters, and
// the PC scan codes the program's extended keys carry.
#include "console/terminal/key_decoder.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/base/key_codes.h"
#include "console/model/cp437.h"
#include "console/terminal/terminfo.h"

namespace codavert {

namespace {

constexpr char kEsc = '\x1b';
// The longest table sequence: terminfo strings beyond it are ignored.
constexpr std::size_t kMaxSequence = 64;

using key::Extended;

// PC scan codes of a key plain and with Shift, Alt and Ctrl (0: none).
struct Scans {
  int plain, shift, alt, ctrl;
};

// Keys whose xterm sequence ends in a letter: CSI x, SS3 x, CSI 1;m x.
struct LetterKey {
  char final;
  Scans scans;
};
constexpr std::array<LetterKey, 10> kLetterKeys{{
    {'A', {72, 72, 0, 141}},   // Up
    {'B', {80, 80, 0, 145}},   // Down
    {'C', {77, 77, 0, 116}},   // Right
    {'D', {75, 75, 0, 115}},   // Left
    {'H', {71, 71, 0, 119}},   // Home
    {'F', {79, 79, 0, 117}},   // End
    {'P', {59, 84, 104, 94}},  // F1
    {'Q', {60, 85, 105, 95}},  // F2
    {'R', {61, 86, 106, 96}},  // F3
    {'S', {62, 87, 107, 97}},  // F4
}};

// Keys sent as CSI n ~ (VT220 and xterm), with modifiers as CSI n;m ~.
struct TildeKey {
  int number;
  Scans scans;
};
constexpr std::array<TildeKey, 20> kTildeKeys{{
    {1, {71, 71, 0, 119}},       // Home (Find)
    {2, {82, 82, 0, 146}},       // Ins
    {3, {83, 83, 0, 147}},       // Del
    {4, {79, 79, 0, 117}},       // End (Select)
    {5, {73, 73, 0, 132}},       // PgUp
    {6, {81, 81, 0, 118}},       // PgDn
    {7, {71, 71, 0, 119}},       // Home
    {8, {79, 79, 0, 117}},       // End
    {11, {59, 84, 104, 94}},     // F1
    {12, {60, 85, 105, 95}},     // F2
    {13, {61, 86, 106, 96}},     // F3
    {14, {62, 87, 107, 97}},     // F4
    {15, {63, 88, 108, 98}},     // F5
    {17, {64, 89, 109, 99}},     // F6
    {18, {65, 90, 110, 100}},    // F7
    {19, {66, 91, 111, 101}},    // F8
    {20, {67, 92, 112, 102}},    // F9
    {21, {68, 93, 113, 103}},    // F10
    {23, {133, 135, 139, 137}},  // F11
    {24, {134, 136, 140, 138}},  // F12
}};

// Fixed sequences: Shift+Tab, the Linux console's F1-F5, and the keypad in
// application mode (which sends the keys' own characters).
struct FixedKey {
  std::string_view sequence;
  std::string_view text;
};
constexpr std::array<FixedKey, 25> kFixedKeys{{
    {"\x1b[Z", std::string_view("\0\x0f", 2)},
    {"\x1b[[A", std::string_view("\0\x3b", 2)},
    {"\x1b[[B", std::string_view("\0\x3c", 2)},
    {"\x1b[[C", std::string_view("\0\x3d", 2)},
    {"\x1b[[D", std::string_view("\0\x3e", 2)},
    {"\x1b[[E", std::string_view("\0\x3f", 2)},
    {"\x1bOM", "\r"},
    {"\x1bOj", "*"},
    {"\x1bOk", "+"},
    {"\x1bOl", ","},
    {"\x1bOm", "-"},
    {"\x1bOn", "."},
    {"\x1bOo", "/"},
    {"\x1bOp", "0"},
    {"\x1bOq", "1"},
    {"\x1bOr", "2"},
    {"\x1bOs", "3"},
    {"\x1bOt", "4"},
    {"\x1bOu", "5"},
    {"\x1bOv", "6"},
    {"\x1bOw", "7"},
    {"\x1bOx", "8"},
    {"\x1bOy", "9"},
    {"\x1bOX", "="},
    {"\x1bOE", ""},  // keypad 5 without Num Lock: no key
}};

// The modifier parameters of xterm sequences and the scan code each selects.
struct Modifier {
  char parameter;
  int Scans::*scan;
};
constexpr std::array<Modifier, 3> kModifiers{{
    {'2', &Scans::shift},
    {'3', &Scans::alt},
    {'5', &Scans::ctrl},
}};

// Terminfo capabilities and the scan codes of their keys.
struct TerminfoKey {
  const char* capability;
  int scan;
};
constexpr std::array<TerminfoKey, 43> kTerminfoKeys{{
    {"kf1", 59},    {"kf2", 60},    {"kf3", 61},    {"kf4", 62},    {"kf5", 63},    {"kf6", 64},
    {"kf7", 65},    {"kf8", 66},    {"kf9", 67},    {"kf10", 68},   {"kf11", 133},  {"kf12", 134},
    {"kcuu1", 72},  {"kcud1", 80},  {"kcub1", 75},  {"kcuf1", 77},  {"khome", 71},  {"kend", 79},
    {"kpp", 73},    {"knp", 81},    {"kich1", 82},  {"kdch1", 83},  {"kcbt", 15},   {"kUP", 72},
    {"kDN", 80},    {"kLFT", 75},   {"kRIT", 77},   {"kHOM", 71},   {"kEND", 79},   {"kPRV", 73},
    {"kNXT", 81},   {"kIC", 82},    {"kDC", 83},    {"kUP5", 141},  {"kDN5", 145},  {"kLFT5", 115},
    {"kRIT5", 116}, {"kHOM5", 119}, {"kEND5", 117}, {"kPRV5", 132}, {"kNXT5", 118}, {"kIC5", 146},
    {"kDC5", 147},
}};

// PC scan codes of Alt+A .. Alt+Z.
constexpr std::array<int, 26> kAltLetters{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The scan code of Alt with a letter or digit, 0 for any other character.
int AltScan(char ch) {
  if (ch >= 'a' && ch <= 'z') return kAltLetters[static_cast<std::size_t>(ch - 'a')];
  if (ch >= 'A' && ch <= 'Z') return kAltLetters[static_cast<std::size_t>(ch - 'A')];
  if (ch >= '1' && ch <= '9') return 120 + (ch - '1');
  if (ch == '0') return 129;
  return 0;
}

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

}  // namespace

struct KeyDecoder::Impl {
  // What the scanner found at the front of the buffer.
  enum class Kind { kKey, kSkip, kIncomplete };
  struct Step {
    Kind kind;
    std::size_t length = 0;
    std::string key;
  };
  // A key of length bytes.
  static Step Key(std::size_t length, std::string key) {
    return {Kind::kKey, length, std::move(key)};
  }
  // length bytes that make no key.
  static Step Skip(std::size_t length) { return {Kind::kSkip, length, {}}; }
  // Bytes that may still become a key.
  static Step Incomplete() { return {Kind::kIncomplete, 0, {}}; }

  std::map<std::string, std::string, std::less<>> sequences;
  char backspace = '\x7f';  // the byte the Backspace key sends
  std::string buffer;
  std::size_t start = 0;  // bytes of buffer already decoded
  std::deque<std::string> ready;
  // For a single-byte codeset: the CP437 code of each byte 0x80..0xFF (0:
  // none). Empty for UTF-8.
  std::vector<std::uint8_t> high_bytes;

  // Fills the sequence table for the terminal's key strings and the byte
  // table for the codeset.
  Impl(const KeyStrings& keys, std::string_view codeset);
  // Adds the terminal's own key sequences and notes the byte its Backspace
  // key sends.
  void AddKeyStrings(const KeyStrings& keys);
  // Decodes the key, skipped bytes or incomplete input at the front of bytes.
  Step Scan(std::string_view bytes) const;
  // Scan for input that begins with ESC.
  Step ScanEscape(std::string_view bytes) const;
  // Scan for a UTF-8 character.
  static Step ScanUtf8(std::string_view bytes);
  // The longest table sequence that begins bytes, if any.
  const std::pair<const std::string, std::string>* LongestSequence(std::string_view bytes) const;
  // True when bytes are the start of a longer table sequence.
  bool StartsSequence(std::string_view bytes) const;
  // The bytes not yet decoded.
  std::string_view Rest() const { return std::string_view(buffer).substr(start); }
};

namespace {

// The CP437 codes of the bytes 0x80..0xFF of a single-byte codeset. Empty
// when the codeset has no characters there (ASCII, or a name iconv does not
// know): such bytes are then read as UTF-8, as a terminal most likely sends
// them.
std::vector<std::uint8_t> HighByteCodes(std::string_view codeset) {
  std::vector<std::uint8_t> codes(128, 0);
  bool any = false;
  iconv_t cd = iconv_open("UTF-32LE", std::string(codeset).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  for (int b = 0x80; b <= 0xff; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[8];
    char* inp = &in;
    char* outp = reinterpret_cast<char*>(out);
    std::size_t inleft = 1, outleft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inleft, &outp, &outleft) == static_cast<std::size_t>(-1) ||
        sizeof out - outleft != 4) {
      continue;
    }
    const char32_t cp =
        out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
    any = true;
    if (const auto code = Cp437FromUnicode(cp)) codes[b - 0x80] = *code;
  }
  iconv_close(cd);
  if (!any) codes.clear();
  return codes;
}

}  // namespace

// Built-in sequences first, so the terminal's own entry wins where they differ.
KeyDecoder::Impl::Impl(const KeyStrings& keys, std::string_view codeset) {
  if (!IsUtf8Codeset(codeset)) high_bytes = HighByteCodes(codeset);
  auto add = [this](std::string sequence, int scan) {
    if (scan != 0) sequences[std::move(sequence)] = Extended(scan);
  };
  for (const auto& k : kLetterKeys) {
    add(std::string("\x1b[") + k.final, k.scans.plain);
    add(std::string("\x1bO") + k.final, k.scans.plain);
    for (const auto& m : kModifiers) {
      add(std::string("\x1b[1;") + m.parameter + k.final, k.scans.*m.scan);
      add(std::string("\x1bO") + m.parameter + k.final, k.scans.*m.scan);
    }
  }
  for (const auto& k : kTildeKeys) {
    const std::string number = std::to_string(k.number);
    add("\x1b[" + number + "~", k.scans.plain);
    for (const auto& m : kModifiers)
      add("\x1b[" + number + ";" + m.parameter + "~", k.scans.*m.scan);
  }
  for (const auto& k : kFixedKeys) sequences[std::string(k.sequence)] = std::string(k.text);
  AddKeyStrings(keys);
}

void KeyDecoder::Impl::AddKeyStrings(const KeyStrings& keys) {
  // A key's string, or an empty view when the entry has none.
  auto string_of = [&keys](std::string_view capability) -> std::string_view {
    const auto it = keys.find(capability);
    return it != keys.end() ? std::string_view(it->second) : std::string_view();
  };
  for (const auto& k : kTerminfoKeys) {
    const std::string_view s = string_of(k.capability);
    if (s.size() >= 2 && s.size() <= kMaxSequence && s[0] == kEsc) {
      sequences[std::string(s)] = Extended(k.scan);
    }
  }
  const std::string_view kbs = string_of("kbs");
  if (kbs == "\b" || kbs == "\x7f") backspace = kbs[0];
}

const std::pair<const std::string, std::string>* KeyDecoder::Impl::LongestSequence(
    std::string_view bytes) const {
  for (std::size_t n = std::min(bytes.size(), kMaxSequence); n >= 2; --n) {
    auto it = sequences.find(bytes.substr(0, n));
    if (it != sequences.end()) return &*it;
  }
  return nullptr;
}

bool KeyDecoder::Impl::StartsSequence(std::string_view bytes) const {
  auto it = sequences.upper_bound(bytes);
  return it != sequences.end() && it->first.size() > bytes.size() &&
         std::string_view(it->first).substr(0, bytes.size()) == bytes;
}

KeyDecoder::Impl::Step KeyDecoder::Impl::Scan(std::string_view bytes) const {
  const char b = bytes[0];
  if (b == kEsc) return ScanEscape(bytes);
  if (b == '\0') return Key(1, Extended(3));
  // The Backspace key gives 8; the other of DEL and ^H is Ctrl+Backspace.
  if (b == '\x7f' || b == '\b') return Key(1, b == backspace ? "\b" : "\x7f");
  if (static_cast<unsigned char>(b) < 0x80) return Key(1, std::string(1, b));
  if (!high_bytes.empty()) {
    const std::uint8_t code = high_bytes[static_cast<unsigned char>(b) - 0x80];
    return code != 0 ? Key(1, std::string(1, static_cast<char>(code))) : Skip(1);
  }
  return ScanUtf8(bytes);
}

KeyDecoder::Impl::Step KeyDecoder::Impl::ScanEscape(std::string_view bytes) const {
  if (bytes.size() == 1 || StartsSequence(bytes)) return Incomplete();
  if (const auto* match = LongestSequence(bytes)) {
    if (match->second.empty()) return Skip(match->first.size());
    return Key(match->first.size(), match->second);
  }
  const char b = bytes[1];
  if (b == '[' || b == 'O') {
    std::size_t i = 2;
    if (b == '[' && bytes.size() > 2) {
      // Linux console F1-F5: ESC [ [ and one letter.
      if (bytes[2] == '[') {
        if (bytes.size() == 3) return Incomplete();
        return Skip(IsFinal(bytes[3]) ? 4u : 3u);
      }
      // A mouse report in the old form: ESC [ M and three raw bytes.
      if (bytes[2] == 'M') {
        if (bytes.size() < 6) return Incomplete();
        return Skip(6);
      }
    }
    while (i < bytes.size() && IsParameter(bytes[i])) ++i;
    if (b == '[') {
      while (i < bytes.size() && IsIntermediate(bytes[i])) ++i;
    }
    if (i == bytes.size()) return Incomplete();
    if (IsFinal(bytes[i])) return Skip(i + 1);
    // Broken off by a byte that cannot continue it: ESC O alone is Alt+O,
    // anything else is dropped and the byte is decoded on its own.
    if (b == 'O' && i == 2) return Key(2, Extended(AltScan('O')));
    return Skip(i);
  }
  // ESC and a letter or digit: Alt with that key. ESC before a control byte,
  // another ESC or a non-ASCII character is the Esc key on its own; Alt with
  // other characters has no PC key code and is dropped.
  if (int scan = AltScan(b); scan != 0) return Key(2, Extended(scan));
  const auto u = static_cast<unsigned char>(b);
  if (u < 0x20 || u >= 0x7f) return Key(1, std::string(1, kEsc));
  return Skip(2);
}

KeyDecoder::Impl::Step KeyDecoder::Impl::ScanUtf8(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t least = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, cp = lead & 0x1fu, least = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, cp = lead & 0x0fu, least = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, cp = lead & 0x07u, least = 0x10000;
  } else {
    return Skip(1);  // a stray continuation byte or no UTF-8 at all
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return Incomplete();
    const auto c = static_cast<unsigned char>(bytes[i]);
    if ((c & 0xc0u) != 0x80u) return Skip(i);  // broken off: keep byte i
    cp = (cp << 6) | (c & 0x3fu);
  }
  if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return Skip(length);
  const auto code = Cp437FromUnicode(cp);
  if (!code || *code == 0) return Skip(length);
  return Key(length, std::string(1, static_cast<char>(*code)));
}

// Builds the sequence table once; decoding reads nothing but the fed bytes.
KeyDecoder::KeyDecoder(const KeyStrings& keys, std::string_view codeset)
    : impl_(std::make_unique<Impl>(keys, codeset)) {}

KeyDecoder::~KeyDecoder() = default;

// Drops the bytes already decoded, then keeps the new ones.
void KeyDecoder::Feed(std::string_view bytes) {
  impl_->buffer.erase(0, impl_->start);
  impl_->start = 0;
  impl_->buffer.append(bytes);
}

// Keys settled by a timeout come first, then the buffered bytes in order.
std::optional<std::string> KeyDecoder::Next() {
  Impl& d = *impl_;
  if (!d.ready.empty()) {
    std::string key = std::move(d.ready.front());
    d.ready.pop_front();
    return key;
  }
  while (d.start < d.buffer.size()) {
    Impl::Step step = d.Scan(d.Rest());
    if (step.kind == Impl::Kind::kIncomplete) break;
    d.start += step.length;
    if (step.kind == Impl::Kind::kKey) return std::move(step.key);
  }
  return std::nullopt;
}

// Looks past bytes that make no key to the first key or unfinished input.
bool KeyDecoder::Pending() const {
  const Impl& d = *impl_;
  if (!d.ready.empty()) return false;
  std::string_view rest = d.Rest();
  while (!rest.empty()) {
    const Impl::Step step = d.Scan(rest);
    if (step.kind == Impl::Kind::kIncomplete) return true;
    if (step.kind == Impl::Kind::kKey) return false;
    rest.remove_prefix(step.length);
  }
  return false;
}

// Decodes what is buffered and settles the unfinished rest.
void KeyDecoder::Timeout() {
  Impl& d = *impl_;
  while (d.start < d.buffer.size()) {
    const std::string_view rest = d.Rest();
    Impl::Step step = d.Scan(rest);
    if (step.kind == Impl::Kind::kIncomplete) {
      // Nothing more is coming: settle what the bytes can still mean.
      if (rest == "\x1b") {
        d.ready.emplace_back(1, kEsc);
      } else if (rest == "\x1bO") {
        d.ready.push_back(Extended(AltScan('O')));
      } else if (const auto* match = d.LongestSequence(rest)) {
        if (!match->second.empty()) d.ready.push_back(match->second);
        d.start += match->first.size();
        continue;
      }
      d.start = d.buffer.size();
      break;
    }
    d.start += step.length;
    if (step.kind == Impl::Kind::kKey) d.ready.push_back(std::move(step.key));
  }
}

}  // namespace codavert
