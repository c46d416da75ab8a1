// console/terminal: the console on a real terminal: raw mode and signals, the
// one terminfo reader, the renderer (every sequence written), the key decoder
// (every byte read), the minute timer and the terminal console.
//
// The key decoder: the sequence table (built-in xterm, VT220 and Linux-console
// sequences, overlaid with the terminal's terminfo entry), the keyboard
// protocol's CSI u keys, mouse reports and terminal replies, the scanner that
// cuts the byte stream into events, skipped strings and UTF-8 characters,
// and the PC scan codes the program's extended keys carry.
#include "console/terminal/key_decoder.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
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

// A cursor or editing key: Shift gives the plain key, Alt none.
constexpr Scans EditingKey(int plain, int ctrl) {
  return {plain, plain, 0, ctrl};
}
// Function key n with each modifier.
constexpr Scans FunctionKey(int n) {
  return {scan::F(n), scan::ShiftF(n), scan::AltF(n), scan::CtrlF(n)};
}

constexpr Scans kUpKey = EditingKey(scan::kUp, scan::kCtrlUp);
constexpr Scans kDownKey = EditingKey(scan::kDown, scan::kCtrlDown);
constexpr Scans kRightKey = EditingKey(scan::kRight, scan::kCtrlRight);
constexpr Scans kLeftKey = EditingKey(scan::kLeft, scan::kCtrlLeft);
constexpr Scans kHomeKey = EditingKey(scan::kHome, scan::kCtrlHome);
constexpr Scans kEndKey = EditingKey(scan::kEnd, scan::kCtrlEnd);
constexpr Scans kInsKey = EditingKey(scan::kIns, scan::kCtrlIns);
constexpr Scans kDelKey = EditingKey(scan::kDel, scan::kCtrlDel);
constexpr Scans kPgUpKey = EditingKey(scan::kPgUp, scan::kCtrlPgUp);
constexpr Scans kPgDnKey = EditingKey(scan::kPgDn, scan::kCtrlPgDn);

// Keys whose xterm sequence ends in a letter: CSI x, SS3 x, CSI 1;m x.
struct LetterKey {
  char final;
  Scans scans;
};
constexpr std::array<LetterKey, 10> kLetterKeys{{
    {'A', kUpKey},
    {'B', kDownKey},
    {'C', kRightKey},
    {'D', kLeftKey},
    {'H', kHomeKey},
    {'F', kEndKey},
    {'P', FunctionKey(1)},
    {'Q', FunctionKey(2)},
    {'R', FunctionKey(3)},
    {'S', FunctionKey(4)},
}};

// Keys sent as CSI n ~ (VT220 and xterm), with modifiers as CSI n;m ~.
struct TildeKey {
  int number;
  Scans scans;
};
constexpr std::array<TildeKey, 20> kTildeKeys{{
    {1, kHomeKey},                                              // Find
    {2, kInsKey},         {3, kDelKey},          {4, kEndKey},  // Select
    {5, kPgUpKey},        {6, kPgDnKey},         {7, kHomeKey},         {8, kEndKey},
    {11, FunctionKey(1)}, {12, FunctionKey(2)},  {13, FunctionKey(3)},  {14, FunctionKey(4)},
    {15, FunctionKey(5)}, {17, FunctionKey(6)},  {18, FunctionKey(7)},  {19, FunctionKey(8)},
    {20, FunctionKey(9)}, {21, FunctionKey(10)}, {23, FunctionKey(11)}, {24, FunctionKey(12)},
}};

// Fixed sequences: Shift+Tab, the Linux console's F1-F5, and the keypad in
// application mode (which sends the keys' own characters).
struct FixedKey {
  std::string_view sequence;
  std::string_view text;  // empty: the scan code (0: no key)
  int scan = 0;
};
constexpr std::array<FixedKey, 25> kFixedKeys{{
    {"\x1b[Z", "", scan::kShiftTab},
    {"\x1b[[A", "", scan::F(1)},
    {"\x1b[[B", "", scan::F(2)},
    {"\x1b[[C", "", scan::F(3)},
    {"\x1b[[D", "", scan::F(4)},
    {"\x1b[[E", "", scan::F(5)},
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
    {"kf1", scan::F(1)},         {"kf2", scan::F(2)},        {"kf3", scan::F(3)},
    {"kf4", scan::F(4)},         {"kf5", scan::F(5)},        {"kf6", scan::F(6)},
    {"kf7", scan::F(7)},         {"kf8", scan::F(8)},        {"kf9", scan::F(9)},
    {"kf10", scan::F(10)},       {"kf11", scan::F(11)},      {"kf12", scan::F(12)},
    {"kcuu1", scan::kUp},        {"kcud1", scan::kDown},     {"kcub1", scan::kLeft},
    {"kcuf1", scan::kRight},     {"khome", scan::kHome},     {"kend", scan::kEnd},
    {"kpp", scan::kPgUp},        {"knp", scan::kPgDn},       {"kich1", scan::kIns},
    {"kdch1", scan::kDel},       {"kcbt", scan::kShiftTab},  {"kUP", scan::kUp},
    {"kDN", scan::kDown},        {"kLFT", scan::kLeft},      {"kRIT", scan::kRight},
    {"kHOM", scan::kHome},       {"kEND", scan::kEnd},       {"kPRV", scan::kPgUp},
    {"kNXT", scan::kPgDn},       {"kIC", scan::kIns},        {"kDC", scan::kDel},
    {"kUP5", scan::kCtrlUp},     {"kDN5", scan::kCtrlDown},  {"kLFT5", scan::kCtrlLeft},
    {"kRIT5", scan::kCtrlRight}, {"kHOM5", scan::kCtrlHome}, {"kEND5", scan::kCtrlEnd},
    {"kPRV5", scan::kCtrlPgUp},  {"kNXT5", scan::kCtrlPgDn}, {"kIC5", scan::kCtrlIns},
    {"kDC5", scan::kCtrlDel},
}};

// PC scan codes of Alt+A .. Alt+Z.
constexpr std::array<int, 26> kAltLetters{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The scan code of Alt with a letter or digit, 0 for any other character.
int AltScan(char ch) {
  if (ch >= 'a' && ch <= 'z') return kAltLetters[static_cast<std::size_t>(ch - 'a')];
  if (ch >= 'A' && ch <= 'Z') return kAltLetters[static_cast<std::size_t>(ch - 'A')];
  if (ch >= '1' && ch <= '9') return scan::kAlt1 + (ch - '1');
  if (ch == '0') return scan::kAlt0;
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

// Modifier bits as the terminal sends them (the parameter is 1 + these).
constexpr unsigned kWireShift = 1, kWireAlt = 2, kWireCtrl = 4;
// Caps Lock and Num Lock: reported by some terminals, never part of a key.
constexpr unsigned kWireLocks = 64 | 128;

// The program's modifiers of a modifier parameter; nullopt for Super, Hyper
// and Meta, which no PC key has.
std::optional<unsigned> ModifiersOf(int parameter) {
  if (parameter < 1) parameter = 1;
  const auto bits = static_cast<unsigned>(parameter - 1) & ~kWireLocks;
  if ((bits & ~(kWireShift | kWireAlt | kWireCtrl)) != 0) return std::nullopt;
  unsigned mods = 0;
  if (bits & kWireShift) mods |= modifier::kShift;
  if (bits & kWireAlt) mods |= modifier::kAlt;
  if (bits & kWireCtrl) mods |= modifier::kCtrl;
  return mods;
}

// The scan code of a key held with mods: the plain one, or the one of
// Shift, Alt or Ctrl alone (0: the PC has no such key).
int ScanWith(const Scans& scans, unsigned mods) {
  switch (mods) {
    case 0:
      return scans.plain;
    case modifier::kShift:
      return scans.shift;
    case modifier::kAlt:
      return scans.alt;
    case modifier::kCtrl:
      return scans.ctrl;
    default:
      return 0;
  }
}

// The keypad's own key numbers in CSI u (the protocol's private-use codes
// 57399..57427) and the keys they give: a character, or a scan code.
struct KeypadKey {
  int number;
  std::string_view text;  // empty: the scan code
  int scan;
};
constexpr std::array<KeypadKey, 29> kKeypadKeys{{
    {57399, "0", 0},          {57400, "1", 0},
    {57401, "2", 0},          {57402, "3", 0},
    {57403, "4", 0},          {57404, "5", 0},
    {57405, "6", 0},          {57406, "7", 0},
    {57407, "8", 0},          {57408, "9", 0},
    {57409, ".", 0},          {57410, "/", 0},
    {57411, "*", 0},          {57412, "-", 0},
    {57413, "+", 0},          {57414, "\r", 0},
    {57415, "=", 0},          {57416, ",", 0},
    {57417, "", scan::kLeft}, {57418, "", scan::kRight},
    {57419, "", scan::kUp},   {57420, "", scan::kDown},
    {57421, "", scan::kPgUp}, {57422, "", scan::kPgDn},
    {57423, "", scan::kHome}, {57424, "", scan::kEnd},
    {57425, "", scan::kIns},  {57426, "", scan::kDel},
    {57427, "", 0},  // keypad 5 without Num Lock: no key
}};
// The first of the protocol's private-use key numbers (modifier keys,
// media keys, F13 and up): no PC key beyond the keypad's.
constexpr int kFirstPrivateKey = 57344;

// Ctrl with a punctuation key or digit: the control codes the PC keyboard
// gives (Ctrl+2 is code 0, an extended key with scan code 3).
struct CtrlKey {
  char ch;
  std::string_view text;
};
constexpr std::array<CtrlKey, 9> kCtrlKeys{{
    {'@', std::string_view("\0\x03", 2)},
    {' ', std::string_view("\0\x03", 2)},
    {'2', std::string_view("\0\x03", 2)},
    {'[', "\x1b"},
    {'\\', "\x1c"},
    {']', "\x1d"},
    {'^', "\x1e"},
    {'6', "\x1e"},
    {'-', "\x1f"},
}};

// The key text of a CSI u key report: the key's Unicode code (the
// unshifted key) and the modifiers held, a character as its code in page;
// nullopt for keys the PC has not.
std::optional<std::string> CsiUKeyText(int code, unsigned mods, const PcPage& page) {
  const bool ctrl = (mods & modifier::kCtrl) != 0;
  const bool alt = (mods & modifier::kAlt) != 0;
  const bool shift = (mods & modifier::kShift) != 0;
  switch (code) {
    case 27:
      return std::string(key::kEsc);
    case 13:
      return std::string(key::kEnter);
    case 9:
      return shift ? Extended(scan::kShiftTab) : std::string(key::kTab);
    case 127:
      // Ctrl+Backspace is the PC's code 127.
      return ctrl ? std::string("\x7f") : std::string(key::kBackspace);
    default:
      break;
  }
  for (const auto& k : kKeypadKeys) {
    if (k.number != code) continue;
    if (!k.text.empty()) return std::string(k.text);
    if (k.scan == 0) return std::nullopt;
    return Extended(k.scan);
  }
  if (code >= kFirstPrivateKey || code < 0x20) return std::nullopt;
  if (ctrl && alt) return std::nullopt;
  if (ctrl) {
    if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code - 'a' + 1));
    if (code >= 'A' && code <= 'Z') return std::string(1, static_cast<char>(code - 'A' + 1));
    for (const auto& k : kCtrlKeys) {
      if (code == k.ch) return std::string(k.text);
    }
    return std::nullopt;
  }
  if (alt) {
    if (code > 0x7f) return std::nullopt;
    const int scan = AltScan(static_cast<char>(code));
    if (scan == 0) return std::nullopt;
    return Extended(scan);
  }
  char32_t cp = static_cast<char32_t>(code);
  if (shift && cp >= 'a' && cp <= 'z') cp -= 'a' - 'A';
  const auto typed = page.CodeOf(cp);
  if (!typed || *typed == 0) return std::nullopt;
  return std::string(1, static_cast<char>(*typed));
}

// The parameters of a CSI sequence: an optional private marker (one of
// < = > ?), then numbers separated by ';', each with ':' sub-numbers.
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

// Reads the parameter bytes of a CSI sequence; numbers stop growing at a
// bound, so no input overflows them.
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

// The longest CSI sequence decoded: a longer one is skipped up to its end
// without being kept.
constexpr std::size_t kMaxCsi = kMaxSequence;
// The longest string (OSC, DCS, APC, PM, SOS) skipped as one: after that
// many bytes without its end the string is dropped and decoding resumes.
constexpr std::size_t kMaxString = 4096;

// True for the byte after ESC that opens a string: OSC, DCS, APC, PM, SOS.
bool OpensString(char ch) {
  return ch == ']' || ch == 'P' || ch == '_' || ch == '^' || ch == 'X';
}

}  // namespace

struct KeyDecoder::Impl {
  // What the scanner found at the front of the buffer.
  enum class Kind {
    kEvent,       // an event of length bytes
    kSkip,        // length bytes that make no event
    kIncomplete,  // bytes that may still become an event
    kString,      // a string opens with these length bytes
    kLongCsi,     // a CSI sequence too long to keep: skipped to its end
  };
  struct Step {
    Kind kind;
    std::size_t length = 0;
    std::optional<InputEvent> event;
  };
  static Step Event(std::size_t length, InputEvent event) {
    return {Kind::kEvent, length, std::move(event)};
  }
  static Step Key(std::size_t length, std::string text, unsigned mods = 0) {
    return Event(length, KeyEvent{std::move(text), mods});
  }
  static Step Skip(std::size_t length) { return {Kind::kSkip, length, {}}; }
  static Step Incomplete() { return {Kind::kIncomplete, 0, {}}; }

  // How the bytes at the front of the buffer are read.
  enum class Mode {
    kBytes,    // keys, sequences and characters
    kString,   // inside a string: skipped up to BEL or ST
    kLongCsi,  // inside an overlong CSI sequence: skipped up to its end
  };

  std::map<std::string, std::string, std::less<>> sequences;
  char backspace = '\x7f';  // the byte the Backspace key sends
  std::string buffer;
  std::size_t start = 0;  // bytes of buffer already decoded
  std::deque<InputEvent> ready;
  Mode mode = Mode::kBytes;
  // The byte after ESC that opened the string, and its length so far.
  char string_opener = 0;
  std::size_t string_length = 0;
  bool cursor_report_awaited = false;
  // For a single-byte codeset: its characters at bytes 0x80..0xFF, and the
  // code of each in the page typed characters are read in (0: none). Empty
  // for UTF-8.
  std::array<char32_t, 128> high_characters{};
  std::vector<std::uint8_t> high_bytes;
  const PcPage* page = &PcPage::Default();

  // Reads typed characters as their codes in page.
  void UseCodePage(const PcPage& typed_in);

  // Fills the sequence table for the terminal's key strings and the byte
  // table for the codeset.
  Impl(const KeyStrings& keys, std::string_view codeset);
  // Adds the terminal's own key sequences and notes the byte its Backspace
  // key sends.
  void AddKeyStrings(const KeyStrings& keys);
  // Decodes every complete event of the buffer into ready.
  void Decode();
  // Reads on inside a string or an overlong CSI sequence; false when the
  // buffer ends first.
  bool SkipString();
  bool SkipLongCsi();
  // The string ends unfinished: a DCS or SOS opener with nothing in it was
  // Alt+P or Alt+X.
  void DropString();
  // Decodes the event, skipped bytes or incomplete input at the front of
  // bytes.
  Step Scan(std::string_view bytes) const;
  // Scan for input that begins with ESC.
  Step ScanEscape(std::string_view bytes) const;
  // Scan for input that begins with ESC [.
  Step ScanCsi(std::string_view bytes) const;
  // The event of a whole CSI sequence of length bytes, with its parameter
  // bytes and final byte.
  Step CsiEvent(std::size_t length, std::string_view parameters, char final) const;
  // Scan for a UTF-8 character.
  Step ScanUtf8(std::string_view bytes) const;
  // The longest table sequence that begins bytes, if any.
  const std::pair<const std::string, std::string>* LongestSequence(std::string_view bytes) const;
  // True when bytes are the start of a longer table sequence.
  bool StartsSequence(std::string_view bytes) const;
  // The bytes not yet decoded.
  std::string_view Rest() const { return std::string_view(buffer).substr(start); }
};

namespace {}  // namespace

std::array<char32_t, 128> HighCharacters(std::string_view codeset) {
  std::array<char32_t, 128> chars{};
  iconv_t cd = iconv_open("UTF-32LE", std::string(codeset).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return chars;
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
    chars[b - 0x80] =
        out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
  }
  iconv_close(cd);
  return chars;
}

// A codeset with no characters at 0x80..0xFF (ASCII, or a name iconv does
// not know) has its high bytes read as UTF-8, as a terminal most likely
// sends them.
void KeyDecoder::Impl::UseCodePage(const PcPage& typed_in) {
  page = &typed_in;
  if (std::all_of(high_characters.begin(), high_characters.end(),
                  [](char32_t cp) { return cp == 0; })) {
    return;
  }
  high_bytes.assign(128, 0);
  for (std::size_t i = 0; i < high_characters.size(); ++i) {
    if (high_characters[i] == 0) continue;
    high_bytes[i] = page->CodeOf(high_characters[i]).value_or(0);
  }
}

// Built-in sequences first, so the terminal's own entry wins where they differ.
KeyDecoder::Impl::Impl(const KeyStrings& keys, std::string_view codeset) {
  if (!IsUtf8Codeset(codeset)) high_characters = HighCharacters(codeset);
  UseCodePage(*page);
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
  for (const auto& k : kFixedKeys) {
    sequences[std::string(k.sequence)] =
        k.text.empty() && k.scan != 0 ? Extended(k.scan) : std::string(k.text);
  }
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
  if (bytes.size() >= kMaxSequence) return false;
  auto it = sequences.upper_bound(bytes);
  return it != sequences.end() && it->first.size() > bytes.size() &&
         std::string_view(it->first).substr(0, bytes.size()) == bytes;
}

KeyDecoder::Impl::Step KeyDecoder::Impl::Scan(std::string_view bytes) const {
  const char b = bytes[0];
  if (b == kEsc) return ScanEscape(bytes);
  if (b == '\0') return Key(1, Extended(scan::kCtrl2), modifier::kCtrl);
  // Backspace gives 8 whichever byte it sends, and so does Ctrl+H (^H).
  // The other byte, DEL where Backspace sends ^H, is Ctrl+Backspace: 127.
  if (b == '\b') return Key(1, std::string(key::kBackspace));
  if (b == '\x7f') return Key(1, backspace == '\x7f' ? std::string(key::kBackspace) : "\x7f");
  if (static_cast<unsigned char>(b) < 0x80) return Key(1, std::string(1, b));
  if (!high_bytes.empty()) {
    const std::uint8_t code = high_bytes[static_cast<unsigned char>(b) - 0x80];
    return code != 0 ? Key(1, std::string(1, static_cast<char>(code))) : Skip(1);
  }
  return ScanUtf8(bytes);
}

KeyDecoder::Impl::Step KeyDecoder::Impl::ScanEscape(std::string_view bytes) const {
  if (bytes.size() == 1) return Incomplete();
  const char b = bytes[1];
  // A cursor report awaited wins over the key with the same bytes.
  if (b == '[' && cursor_report_awaited) {
    Step csi = ScanCsi(bytes);
    if (csi.kind == Kind::kEvent && std::holds_alternative<CursorReport>(*csi.event)) return csi;
  }
  if (StartsSequence(bytes)) return Incomplete();
  if (const auto* match = LongestSequence(bytes)) {
    if (match->second.empty()) return Skip(match->first.size());
    return Key(match->first.size(), match->second);
  }
  if (b == '[') return ScanCsi(bytes);
  if (b == 'O') {
    std::size_t i = 2;
    while (i < bytes.size() && IsParameter(bytes[i])) ++i;
    if (i == bytes.size()) return Incomplete();
    if (IsFinal(bytes[i])) return Skip(i + 1);
    // Broken off by a byte that cannot continue it: ESC O alone is Alt+O,
    // anything else is dropped and the byte is decoded on its own.
    if (i == 2) return Key(2, Extended(AltScan('O')), modifier::kAlt);
    return Skip(i);
  }
  // A string opens only when something follows its opener: ESC P and ESC X
  // alone are Alt+P and Alt+X (settled by the timeout).
  if (OpensString(b)) {
    if (bytes.size() == 2) return Incomplete();
    return {Kind::kString, 2, {}};
  }
  // ESC and a letter or digit: Alt with that key. ESC before a control byte,
  // another ESC or a non-ASCII character is the Esc key on its own; Alt with
  // other characters has no PC key code and is dropped.
  if (int scan = AltScan(b); scan != 0) return Key(2, Extended(scan), modifier::kAlt);
  const auto u = static_cast<unsigned char>(b);
  if (u < 0x20 || u >= 0x7f) return Key(1, std::string(key::kEsc));
  return Skip(2);
}

KeyDecoder::Impl::Step KeyDecoder::Impl::ScanCsi(std::string_view bytes) const {
  if (bytes.size() == 2) return Incomplete();
  // Linux console F1-F5: ESC [ [ and one letter.
  if (bytes[2] == '[') {
    if (bytes.size() == 3) return Incomplete();
    return Skip(IsFinal(bytes[3]) ? 4u : 3u);
  }
  // A mouse report in the old form: ESC [ M and three bytes, each 32 more
  // than the button number, the column and the row.
  if (bytes[2] == 'M') {
    if (bytes.size() < 6) return Incomplete();
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]) - 32; };
    const int button = at(3);
    if (auto m = MouseOf(button, at(4), at(5), (button & 3) == 3 && (button & 64) == 0)) {
      return Event(6, *m);
    }
    return Skip(6);
  }
  std::size_t i = 2;
  while (i < bytes.size() && i < kMaxCsi && IsParameter(bytes[i])) ++i;
  while (i < bytes.size() && i < kMaxCsi && IsIntermediate(bytes[i])) ++i;
  if (i == kMaxCsi) return {Kind::kLongCsi, i, {}};
  if (i == bytes.size()) return Incomplete();
  if (IsFinal(bytes[i])) return CsiEvent(i + 1, bytes.substr(2, i - 2), bytes[i]);
  // Broken off by a byte that cannot continue it: dropped, and the byte is
  // decoded on its own.
  return Skip(i);
}

KeyDecoder::Impl::Step KeyDecoder::Impl::CsiEvent(std::size_t length, std::string_view parameters,
                                                  char final) const {
  // Intermediate bytes make sequences the program has no use for.
  if (!parameters.empty() && IsIntermediate(parameters.back())) return Skip(length);
  const CsiParams p = ParseCsiParams(parameters);
  switch (p.marker) {
    case '<':
      if ((final == 'M' || final == 'm') && p.count == 3) {
        if (auto m = MouseOf(p.At(0), p.At(1), p.At(2), final == 'm')) return Event(length, *m);
      }
      return Skip(length);
    case '?':
      if (final == 'u') {
        return Event(length, TerminalReply{TerminalReply::Kind::kKeyboardFlags, p.At(0, 0)});
      }
      if (final == 'c') return Event(length, TerminalReply{TerminalReply::Kind::kDeviceAttributes});
      return Skip(length);
    case 0:
      break;
    default:
      return Skip(length);
  }
  if (final == 'R' && cursor_report_awaited && p.count == 2 && p.At(0) > 0 && p.At(1) > 0) {
    return Event(length, CursorReport{p.At(0), p.At(1)});
  }
  if (final == 'u') {
    // A key of the keyboard protocol: its code, modifiers and event type
    // (3: released, which is no key press).
    const auto mods = ModifiersOf(p.At(1, 1));
    if (!mods || p.count > 3 || p.values[1][1] == 3) return Skip(length);
    if (auto text = CsiUKeyText(p.At(0, 0), *mods, *page)) {
      return Key(length, std::move(*text), *mods);
    }
    return Skip(length);
  }
  // A cursor or function key in a form the table does not list (the lock
  // keys' bits among its modifiers, or CSI 1 P for F1): the scan code of
  // its modifiers.
  if (p.count == 1 || p.count == 2) {
    const auto mods = ModifiersOf(p.At(1, 1));
    const Scans* scans = nullptr;
    if (final == '~') {
      for (const auto& k : kTildeKeys) {
        if (k.number == p.At(0)) scans = &k.scans;
      }
    } else if (p.At(0, 1) == 1) {
      for (const auto& k : kLetterKeys) {
        if (k.final == final) scans = &k.scans;
      }
    }
    if (mods && scans != nullptr) {
      if (const int scan = ScanWith(*scans, *mods); scan != 0) {
        return Key(length, Extended(scan), *mods);
      }
    }
  }
  return Skip(length);
}

KeyDecoder::Impl::Step KeyDecoder::Impl::ScanUtf8(std::string_view bytes) const {
  const Utf8Char ch = DecodeUtf8(bytes);
  if (ch.kind == Utf8Char::Kind::kIncomplete) return Incomplete();
  if (ch.kind == Utf8Char::Kind::kInvalid) return Skip(ch.length);
  const auto code = page->CodeOf(ch.cp);
  if (!code || *code == 0) return Skip(ch.length);
  return Key(ch.length, std::string(1, static_cast<char>(*code)));
}

// A string ends at BEL or ST (ESC \). A control byte or an ESC that starts
// anything else cuts it off: strings carry printable text only, so the byte
// is a key or a new sequence and is decoded as such.
bool KeyDecoder::Impl::SkipString() {
  while (start < buffer.size()) {
    const char ch = buffer[start];
    if (ch == '\a') {
      ++start;
      mode = Mode::kBytes;
      return true;
    }
    if (ch == kEsc) {
      if (start + 1 == buffer.size()) return false;
      if (buffer[start + 1] == '\\') {
        start += 2;
        mode = Mode::kBytes;
      } else {
        DropString();
      }
      return true;
    }
    if (static_cast<unsigned char>(ch) < 0x20 || ch == '\x7f') {
      DropString();
      return true;
    }
    ++start;
    if (++string_length >= kMaxString) {
      mode = Mode::kBytes;
      return true;
    }
  }
  return false;
}

void KeyDecoder::Impl::DropString() {
  if (string_length == 0 && (string_opener == 'P' || string_opener == 'X')) {
    ready.emplace_back(KeyEvent{Extended(AltScan(string_opener)), modifier::kAlt});
  }
  mode = Mode::kBytes;
}

bool KeyDecoder::Impl::SkipLongCsi() {
  while (start < buffer.size()) {
    const char ch = buffer[start];
    if (IsParameter(ch) || IsIntermediate(ch)) {
      ++start;
      continue;
    }
    if (IsFinal(ch)) ++start;
    mode = Mode::kBytes;
    return true;
  }
  return false;
}

// Every byte is looked at a bounded number of times: sequences are kept
// whole only up to kMaxCsi bytes, strings and longer sequences are skipped
// as they come.
void KeyDecoder::Impl::Decode() {
  while (start < buffer.size()) {
    if (mode == Mode::kString) {
      if (!SkipString()) return;
      continue;
    }
    if (mode == Mode::kLongCsi) {
      if (!SkipLongCsi()) return;
      continue;
    }
    Step step = Scan(Rest());
    switch (step.kind) {
      case Kind::kIncomplete:
        return;
      case Kind::kString:
        mode = Mode::kString;
        string_opener = buffer[start + 1];
        string_length = 0;
        break;
      case Kind::kLongCsi:
        mode = Mode::kLongCsi;
        break;
      case Kind::kEvent:
        if (std::holds_alternative<CursorReport>(*step.event)) cursor_report_awaited = false;
        ready.push_back(std::move(*step.event));
        break;
      case Kind::kSkip:
        break;
    }
    start += step.length;
  }
}

// Builds the sequence table once; decoding reads nothing but the fed bytes.
KeyDecoder::KeyDecoder(const KeyStrings& keys, std::string_view codeset)
    : impl_(std::make_unique<Impl>(keys, codeset)) {}

KeyDecoder::~KeyDecoder() = default;

void KeyDecoder::UseCodePage(const PcPage& page) {
  impl_->UseCodePage(page);
}

// Drops the bytes already decoded, then keeps the new ones.
void KeyDecoder::Feed(std::string_view bytes) {
  impl_->buffer.erase(0, impl_->start);
  impl_->start = 0;
  impl_->buffer.append(bytes);
}

std::optional<InputEvent> KeyDecoder::Next() {
  Impl& d = *impl_;
  d.Decode();
  if (d.ready.empty()) return std::nullopt;
  InputEvent event = std::move(d.ready.front());
  d.ready.pop_front();
  return event;
}

std::optional<Input> KeyDecoder::NextInput() {
  while (auto event = Next()) {
    if (auto* k = std::get_if<KeyEvent>(&*event)) return Input{std::move(k->text), std::nullopt};
    if (auto* m = std::get_if<MouseEvent>(&*event)) return Input{"", *m};
  }
  return std::nullopt;
}

void KeyDecoder::AwaitCursorReport(bool awaited) {
  impl_->cursor_report_awaited = awaited;
}

namespace {

// Takes the first event of type T out of the queue.
template <typename T>
std::optional<T> TakeFirst(std::deque<InputEvent>& ready) {
  for (auto it = ready.begin(); it != ready.end(); ++it) {
    if (auto* found = std::get_if<T>(&*it)) {
      T taken = *found;
      ready.erase(it);
      return taken;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<CursorReport> KeyDecoder::TakeCursorReport() {
  impl_->Decode();
  return TakeFirst<CursorReport>(impl_->ready);
}

std::optional<TerminalReply> KeyDecoder::TakeTerminalReply() {
  impl_->Decode();
  return TakeFirst<TerminalReply>(impl_->ready);
}

bool KeyDecoder::Pending() {
  Impl& d = *impl_;
  d.Decode();
  return d.ready.empty() && (d.mode != Impl::Mode::kBytes || d.start < d.buffer.size());
}

// Decodes what is buffered and settles the unfinished rest.
void KeyDecoder::Timeout() {
  Impl& d = *impl_;
  for (;;) {
    d.Decode();
    if (d.mode == Impl::Mode::kString) {
      d.DropString();
      continue;
    }
    if (d.mode == Impl::Mode::kLongCsi) {
      d.mode = Impl::Mode::kBytes;
      continue;
    }
    const std::string_view rest = d.Rest();
    if (rest.empty()) return;
    // Nothing more is coming: settle what the bytes can still mean.
    const auto alt = [&](char ch) {
      d.ready.emplace_back(KeyEvent{Extended(AltScan(ch)), modifier::kAlt});
    };
    if (rest == "\x1b") {
      d.ready.emplace_back(KeyEvent{std::string(key::kEsc)});
    } else if (rest == "\x1bO" || rest == "\x1bP" || rest == "\x1bX") {
      alt(rest[1]);
    } else if (const auto* match = d.LongestSequence(rest)) {
      if (!match->second.empty()) d.ready.emplace_back(KeyEvent{match->second});
      d.start += match->first.size();
      continue;
    }
    d.start = d.buffer.size();
    return;
  }
}

}  // namespace codavert
