// The PC keys of the terminal's sequences: the cursor, editing and function
// keys with their modifiers, the keypad, the keyboard protocol's keys, Alt
// with a letter or digit, and the PC scan codes each of them carries.
#include "console/terminal/pc_keys.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "console/base/key_codes.h"
#include "console/model/cp437.h"

namespace codavert {

namespace {

constexpr char kEsc = '\x1b';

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

// Keys whose xterm sequence ends in a letter: CSI x, SS3 x, CSI 1;m x and
// SS3 m x (older xterms and VTE).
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

// The keypad in application mode, SS3 and a final byte: the keys' own
// characters (empty: no key).
struct KeypadFinal {
  char final;
  std::string_view text;
};
constexpr std::array<KeypadFinal, 18> kKeypadFinals{{
    {'M', "\r"},
    {'j', "*"},
    {'k', "+"},
    {'l', ","},
    {'m', "-"},
    {'n', "."},
    {'o', "/"},
    {'p', "0"},
    {'q', "1"},
    {'r', "2"},
    {'s', "3"},
    {'t', "4"},
    {'u', "5"},
    {'v', "6"},
    {'w', "7"},
    {'x', "8"},
    {'y', "9"},
    {'X', "="},
}};
// Keypad 5 without Num Lock: no key.
constexpr char kKeypadFiveFinal = 'E';

// The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
constexpr char kLinuxF1Final = 'A', kLinuxF5Final = 'E';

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

// The key of Alt with a character: Alt with a letter or digit, nullopt for
// any other character (the PC has no such key).
std::optional<std::string> AltKey(char32_t ch) {
  if (ch >= 'a' && ch <= 'z') return Extended(kAltLetters[ch - 'a']);
  if (ch >= 'A' && ch <= 'Z') return Extended(kAltLetters[ch - 'A']);
  if (ch >= '1' && ch <= '9') return Extended(scan::kAlt1 + static_cast<int>(ch - '1'));
  if (ch == '0') return Extended(scan::kAlt0);
  return std::nullopt;
}

// Modifier bits as the terminal sends them (the parameter is 1 + these).
constexpr unsigned kWireShift = 1, kWireAlt = 2, kWireCtrl = 4;
// Caps Lock and Num Lock: reported by some terminals, never part of a key.
constexpr unsigned kWireLocks = 64 | 128;

// The modifiers held, as the PC keys know them.
struct Modifiers {
  bool shift = false, alt = false, ctrl = false;
};

// The modifiers of a modifier parameter; nullopt for Super, Hyper and
// Meta, which no PC key has.
std::optional<Modifiers> ModifiersOf(int parameter) {
  if (parameter < 1) parameter = 1;
  const auto bits = static_cast<unsigned>(parameter - 1) & ~kWireLocks;
  if ((bits & ~(kWireShift | kWireAlt | kWireCtrl)) != 0) return std::nullopt;
  return Modifiers{.shift = (bits & kWireShift) != 0,
                   .alt = (bits & kWireAlt) != 0,
                   .ctrl = (bits & kWireCtrl) != 0};
}

// The key of scans held with the modifiers of a modifier parameter: the
// plain one, or the one of Shift, Alt or Ctrl alone; nullopt where the PC
// has no such key.
std::optional<std::string> KeyWith(const Scans& scans, int parameter) {
  const auto mods = ModifiersOf(parameter);
  if (!mods) return std::nullopt;
  const int held = mods->shift + mods->alt + mods->ctrl;
  int scan = scans.plain;
  if (held > 1)
    scan = 0;
  else if (mods->shift)
    scan = scans.shift;
  else if (mods->alt)
    scan = scans.alt;
  else if (mods->ctrl)
    scan = scans.ctrl;
  if (scan == 0) return std::nullopt;
  return Extended(scan);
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
// unshifted key) and the modifiers held; nullopt for keys the PC has not.
std::optional<std::string> CsiUKeyText(int code, Modifiers mods, const PcPage& page) {
  switch (code) {
    case 27:
      return std::string(key::kEsc);
    case 13:
      return std::string(key::kEnter);
    case 9:
      return mods.shift ? Extended(scan::kShiftTab) : std::string(key::kTab);
    case 127:
      // Ctrl+Backspace is the PC's code 127.
      return mods.ctrl ? std::string("\x7f") : std::string(key::kBackspace);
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
  if (mods.ctrl && mods.alt) return std::nullopt;
  if (mods.ctrl) {
    if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code - 'a' + 1));
    if (code >= 'A' && code <= 'Z') return std::string(1, static_cast<char>(code - 'A' + 1));
    for (const auto& k : kCtrlKeys) {
      if (code == k.ch) return std::string(k.text);
    }
    return std::nullopt;
  }
  if (mods.alt) return AltKey(static_cast<char32_t>(code));
  char32_t cp = static_cast<char32_t>(code);
  if (mods.shift && cp >= 'a' && cp <= 'z') cp -= 'a' - 'A';
  const auto pc = CodeOfCharacter(cp, page);
  if (!pc) return std::nullopt;
  return std::string(1, static_cast<char>(*pc));
}

// The key of a CSI u report: its code, modifiers and event type (3:
// released, which is no key press).
std::optional<std::string> CsiUKey(const CsiParams& p, const PcPage& page) {
  const auto mods = ModifiersOf(p.At(1, 1));
  if (!mods || p.count > 3 || p.values[1][1] == 3) return std::nullopt;
  return CsiUKeyText(p.At(0, 0), *mods, page);
}

// The scans of the cursor or function key a CSI or SS3 sequence names by
// its final byte (CSI 1 P is F1 too), or by its number before ~.
const Scans* ScansOf(const SequenceToken& s) {
  if (s.final == '~') {
    if (s.kind != SequenceToken::Kind::kCsi) return nullptr;
    for (const auto& k : kTildeKeys) {
      if (k.number == s.params.At(0)) return &k.scans;
    }
    return nullptr;
  }
  for (const auto& k : kLetterKeys) {
    if (k.final == s.final) return &k.scans;
  }
  return nullptr;
}

// The lowest modifier parameter that holds a modifier (1 + Shift).
constexpr int kFirstModifier = 2;

// The modifier parameter of a cursor or function key's sequence: CSI n;m,
// or in SS3 (which has them only with a modifier held) 1;m and the older
// xterms' m alone; nullopt for a form with more parameters, or a letter key
// with a number other than 1.
std::optional<int> ModifierParameter(const SequenceToken& s) {
  const CsiParams& p = s.params;
  if (p.count > 2 || p.marker != 0) return std::nullopt;
  if (s.kind == SequenceToken::Kind::kSs3 && p.count > 0) {
    const int m = p.count == 1 ? p.At(0) : p.At(0) == 1 ? p.At(1) : -1;
    if (m < kFirstModifier) return std::nullopt;
    return m;
  }
  if (s.final != '~' && p.At(0, 1) != 1) return std::nullopt;
  return p.At(1, 1);
}

}  // namespace

std::optional<std::uint8_t> CodeOfCharacter(char32_t cp, const PcPage& page) {
  const auto code = page.CodeOf(cp);
  if (!code || *code == 0) return std::nullopt;
  return code;
}

// The built-in sequences are decoded from their forms; the table holds the
// terminal's own strings, which win where they differ.
PcKeys::PcKeys(const KeyStrings& keys) {
  // A key's string, or an empty view when the entry has none.
  auto string_of = [&keys](std::string_view capability) -> std::string_view {
    const auto it = keys.find(capability);
    return it != keys.end() ? std::string_view(it->second) : std::string_view();
  };
  for (const auto& k : kTerminfoKeys) {
    const std::string_view s = string_of(k.capability);
    if (s.size() >= 2 && s.size() <= kMaxSequence && s[0] == kEsc) {
      literals_[std::string(s)] = Extended(k.scan);
    }
  }
  const std::string_view kbs = string_of("kbs");
  if (kbs == "\b" || kbs == "\x7f") backspace_ = kbs[0];
}

std::optional<std::string> PcKeys::KeyOf(const CharToken& token) const {
  const char32_t cp = token.cp;
  if (cp == 0) return Extended(scan::kCtrl2);
  // Backspace gives 8 whichever byte it sends, and so does Ctrl+H (^H).
  // The other byte, DEL where Backspace sends ^H, is Ctrl+Backspace: 127.
  if (cp == '\b') return std::string(key::kBackspace);
  if (cp == 0x7f) return backspace_ == '\x7f' ? std::string(key::kBackspace) : "\x7f";
  if (cp < 0x80) return std::string(1, static_cast<char>(cp));
  const auto pc = CodeOfCharacter(cp, *page_);
  if (!pc) return std::nullopt;
  return std::string(1, static_cast<char>(*pc));
}

// ESC and a letter or digit: Alt with that key. Alt with other characters
// has no PC key code. So ESC O, ESC P and ESC X that nothing continued are
// Alt+O, Alt+P and Alt+X.
std::optional<std::string> PcKeys::KeyOf(const EscapeToken& token) const {
  return AltKey(static_cast<unsigned char>(token.ch));
}

// The keypad's keys and the protocol's other private keys have numbers
// above ASCII too, but they are keys; a character is typed when its key is
// pressed (not released) with nothing but Shift and the lock keys.
bool PcKeys::TypesCharacter(const SequenceToken& token) {
  const CsiParams& p = token.params;
  if (token.kind != SequenceToken::Kind::kCsi || token.final != 'u' || p.marker != 0 ||
      p.count > 3 || p.values[1][1] == 3) {
    return false;
  }
  const int code = p.At(0, 0);
  const auto bits = static_cast<unsigned>(std::max(p.At(1, 1), 1) - 1) & ~kWireLocks;
  return code >= 0x80 && code < kFirstPrivateKey && (bits & ~kWireShift) == 0;
}

std::optional<std::string> PcKeys::KeyOf(const SequenceToken& token) const {
  const CsiParams& p = token.params;
  if (token.kind == SequenceToken::Kind::kCsi) {
    if (p.marker == '[') {
      if (token.final < kLinuxF1Final || token.final > kLinuxF5Final) return std::nullopt;
      return Extended(scan::F(token.final - kLinuxF1Final + 1));
    }
    if (p.marker != 0) return std::nullopt;
    if (token.final == 'u') return CsiUKey(p, *page_);
    if (token.final == 'Z' && p.count == 0) return Extended(scan::kShiftTab);
  } else if (p.count == 0 && p.marker == 0) {
    if (token.final == kKeypadFiveFinal) return std::nullopt;
    for (const auto& k : kKeypadFinals) {
      if (k.final == token.final) return std::string(k.text);
    }
  }
  const Scans* scans = ScansOf(token);
  const auto parameter = ModifierParameter(token);
  if (scans == nullptr || !parameter) return std::nullopt;
  return KeyWith(*scans, *parameter);
}

}  // namespace codavert
