// Command-line values: the prefixed forms, then a mnemonic, then a character,
// then the forms that start with a sign of their own (C escapes, HTML
// references), then names and the control-key view.
#include "query/query_value.h"

#include <algorithm>
#include <cstdio>

#include "codes/code_table.h"
#include "codes/hex_digits.h"
#include "codes/search.h"
#include "codes/unicode.h"
#include "codes/unicode_names.h"
#include "console/base/utf8.h"
#include "console/model/cp437.h"
#include "query/search_by_name.h"

namespace codavert {

namespace {

// Upper limit given to Number wherever a code point is read, so that digits beyond the Unicode
// range, such as U+110000, give no reading.
constexpr char32_t kLastCodePoint = 0x10FFFF;

// A prefix and the rest of the value after it; the prefix in any case.
bool TakePrefix(std::string_view& value, std::string_view prefix) {
  if (value.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char ch = value[i];
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    // Only the value's letter is folded, so the prefix must be passed in lower case; a capital in
    // it would match nothing.
    if (ch != prefix[i]) return false;
  }
  // The view is shortened only after the whole prefix has matched. A failed try leaves it as it
  // was, which lets callers test one prefix after another on the same view.
  value.remove_prefix(prefix.size());
  return true;
}

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// The number that digits of a base write, held at kPastEveryScale when it
// is larger (so that an out-of-range value still reads as one); none when
// there are no digits or one is no digit of the base.
constexpr std::uint32_t kPastEveryScale = 0xFFFFFFFF;
std::optional<std::uint32_t> Digits(std::string_view digits, int base) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char ch : digits) {
    const int d = DigitValue(ch);
    if (d < 0 || d >= base) return std::nullopt;
    v = std::min<std::uint64_t>(v * static_cast<std::uint64_t>(base) + static_cast<unsigned>(d),
                                kPastEveryScale);
  }
  return static_cast<std::uint32_t>(v);
}

// The number that digits of a base write; none when one is no such digit,
// there are none, more than max_digits or the number passes max.
std::optional<std::uint32_t> Number(std::string_view digits, int base, std::size_t max_digits,
                                    std::uint32_t max) {
  if (digits.size() > max_digits) return std::nullopt;
  const std::optional<std::uint32_t> v = Digits(digits, base);
  if (!v || *v > max) return std::nullopt;
  return v;
}

// The code a text typed into a view's field finds.
std::optional<int> Search(const CodeTable& table, const ViewSearch& search, std::string_view text) {
  const std::optional<std::string> typed = AsTyped(search, text);
  if (!typed) return std::nullopt;
  const std::optional<int> row = FindTyped(table, search, *typed);
  if (!row) return std::nullopt;
  return *row - 1;
}

// Keeps the leading zero, so 10 becomes "0A". The mask drops higher bits; CodeAt checks for 0xFF
// before it calls this.
std::string TwoHexDigits(std::uint32_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(v & 0xFF));
  return buf;
}

std::optional<int> CodeOfCodePoint(char32_t cp, const PcPage& page) {
  const std::optional<std::uint8_t> code = page.CodeOf(cp);
  if (!code) return std::nullopt;
  return *code;
}

// The length of the well-formed UTF-8 character at the start of text, and
// its code point; length 0 when there is none.
std::pair<std::size_t, char32_t> Character(std::string_view text) {
  if (text.empty()) return {0, 0};
  const Utf8Char ch = DecodeUtf8(text);
  if (ch.kind != Utf8Char::Kind::kCharacter) return {0, 0};
  return {ch.length, ch.cp};
}

Reading Read(Notation n, std::uint32_t value, std::optional<int> code) {
  return {n, value, code};
}

// A reading on the code scale, when there is a code.
std::optional<Reading> OfCode(Notation n, std::optional<int> code) {
  // No code means no reading at all here, unlike OfCodePoint. ReadValue relies on this to go on to
  // its next form when a mnemonic or a name is not found.
  if (!code) return std::nullopt;
  return Read(n, static_cast<std::uint32_t>(*code), code);
}

std::optional<Reading> OfCodePoint(Notation n, std::optional<std::uint32_t> cp,
                                   const PcPage& page) {
  if (!cp) return std::nullopt;
  // The reading stands even when the page has no such character: the code is then empty but the
  // code point is kept, so it can still be one end of a range.
  return Read(n, *cp, CodeOfCodePoint(*cp, page));
}

// A view searched with the typed text, and the number the text writes. Digits
// of the base that the field would not take (too many of them) still read as
// their number, which names no code: 1000 is past the decimal scale.
std::optional<Reading> InView(const CodeTable& table, Notation n, const ViewSearch& search,
                              std::string_view text, int base) {
  const std::optional<std::string> typed = AsTyped(search, text);
  if (!typed) {
    const std::optional<std::uint32_t> v = Digits(text, base);
    if (!v) return std::nullopt;
    return Read(n, *v, std::nullopt);
  }
  const std::optional<std::uint32_t> v = Number(*typed, base, typed->size(), 0xFFFF);
  if (!v) return std::nullopt;
  const std::optional<int> row = FindTyped(table, search, *typed);
  return Read(n, *v, row ? std::optional<int>(*row - 1) : std::nullopt);
}

std::optional<Reading> OctalReading(const CodeTable& table, std::string_view digits) {
  const std::optional<std::uint32_t> v = Digits(digits, 8);
  if (!v) return std::nullopt;
  if (digits.size() > 3) return Read(Notation::kOctal, *v, std::nullopt);
  return Read(Notation::kOctal, *v, CodeAt(table, Notation::kOctal, *v));
}

std::optional<Reading> CharacterReading(Notation n, std::string_view text, const PcPage& page) {
  const auto [length, cp] = Character(text);
  // The character must fill the whole text: in "AB" the first one is 1 byte long out of 2, so
  // there is no reading and the caller can try other forms.
  if (length == 0 || length != text.size()) return std::nullopt;
  return Read(n, cp, CodeOfCodePoint(cp, page));
}

// \n, \\, \x1b, \033, \0: a byte; \u263A, \U0001F600: a code point.
std::optional<Reading> CEscapeReading(std::string_view text, const PcPage& page) {
  if (text.size() < 2 || text[0] != '\\') return std::nullopt;
  const std::string_view rest = text.substr(2);
  const char kind = text[1];
  // A letter escape counts only when nothing follows it. A two-character escape that is not in the
  // table, such as \0, falls through to the switch and is read as octal there.
  if (rest.empty()) {
    for (const CEscapeLetter& e : kCEscapeLetters) {
      if (e.letter == kind) {
        return OfCode(Notation::kByteEscape, static_cast<std::uint8_t>(e.code));
      }
    }
  }
  const auto byte = [](std::optional<std::uint32_t> v) {
    return v ? OfCode(Notation::kByteEscape, static_cast<int>(*v)) : std::nullopt;
  };
  switch (kind) {
    case 'x':
      return byte(Number(rest, 16, 2, 0xFF));
    case 'u':
      return rest.size() == 4 ? OfCodePoint(Notation::kCodePointEscape,
                                            Number(rest, 16, 4, kLastCodePoint), page)
                              : std::nullopt;
    case 'U':
      return rest.size() == 8 ? OfCodePoint(Notation::kCodePointEscape,
                                            Number(rest, 16, 8, kLastCodePoint), page)
                              : std::nullopt;
    default:
      // The digits start at the character held in kind, hence substr(1) and not rest. \033 passes
      // "033" and gives 27; \400 would be 256 and is refused by the limit 0377.
      return byte(Number(text.substr(1), 8, 3, 0377));
  }
}

// &amp; by the name the program gives the character, &#65; and &#x41;.
std::optional<Reading> HtmlReading(std::string_view text, const PcPage& page) {
  if (text.size() < 3 || text.front() != '&' || text.back() != ';') return std::nullopt;
  std::string_view name = text.substr(1, text.size() - 2);
  // A numeric reference may have any number of leading zeros (&#00065;).
  const auto number = [&page](std::string_view digits, int base) {
    while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
    return OfCodePoint(Notation::kHtml, Number(digits, base, 7, kLastCodePoint), page);
  };
  if (TakePrefix(name, "#x")) return number(name, 16);
  if (TakePrefix(name, "#")) return number(name, 10);
  if (const std::optional<char32_t> cp = CodePointOfHtmlName(name)) {
    return Read(Notation::kHtml, *cp, CodeOfCodePoint(*cp, page));
  }
  return std::nullopt;
}

// The control-key view as the value panel shows it, in any case; the last
// code that shows it, as the searches take the last match.
std::optional<int> KeyViewCode(const CodeTable& table, std::string_view text) {
  std::optional<int> found;
  for (int code = 0; code < 256; ++code) {
    std::string_view view = table.ViewText(code + 1, View::kControl);
    const std::size_t first = view.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    view = view.substr(first, view.find_last_not_of(' ') - first + 1);
    if (view.size() != text.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < view.size() && same; ++i) {
      const auto lower = [](char ch) {
        return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
      };
      same = lower(view[i]) == lower(text[i]);
    }
    if (same) found = code;
  }
  return found;
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators can point to a
// notation added without a scale.
Scale NotationScale(Notation n) {
  switch (n) {
    case Notation::kDecimal:
    case Notation::kHex:
    case Notation::kBinary:
    case Notation::kOctal:
    case Notation::kEbcdic:
      return Scale::kView;
    case Notation::kCharacter:
    case Notation::kCodePoint:
    case Notation::kCodePointEscape:
    case Notation::kHtml:
      return Scale::kCodePoint;
    case Notation::kMnemonic:
    case Notation::kControlKey:
    case Notation::kByteEscape:
    case Notation::kName:
    case Notation::kKeyView:
      break;
  }
  return Scale::kCode;
}

std::optional<int> CodeAt(const CodeTable& table, Notation notation, std::uint32_t value) {
  switch (notation) {
    case Notation::kDecimal:
    case Notation::kOctal:
      // Octal finds the code the decimal field finds for the same number.
      return value <= 999 ? Search(table, kDecimalSearch, std::to_string(value)) : std::nullopt;
    case Notation::kHex:
      return value <= 0xFF ? Search(table, kHexSearch, TwoHexDigits(value)) : std::nullopt;
    case Notation::kEbcdic:
      return value <= 0xFF ? Search(table, kEbcdicSearch, TwoHexDigits(value)) : std::nullopt;
    case Notation::kBinary: {
      if (value > 0xFF) return std::nullopt;
      std::string bits;
      for (int bit = 7; bit >= 0; --bit) bits += ((value >> bit) & 1) != 0 ? '1' : '0';
      return Search(table, kBinarySearch, bits);
    }
    default:
      break;
  }
  if (NotationScale(notation) == Scale::kCodePoint)
    return CodeOfCodePoint(value, *table.pages().pc);
  if (value > 0xFF) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<Reading> ReadValue(const CodeTable& table, std::string_view value) {
  std::string_view rest = value;
  const PcPage& page = *table.pages().pc;
  if (TakePrefix(rest, "u+")) {
    // Past U+10FFFF still reads as a code point, which names no code.
    const std::optional<std::uint32_t> cp = Digits(rest, 16);
    if (cp && *cp > kLastCodePoint) return Read(Notation::kCodePoint, *cp, std::nullopt);
    return OfCodePoint(Notation::kCodePoint, Number(rest, 16, 6, kLastCodePoint), page);
  }
  // Hex with the assembler's suffix: a digit first, so that a word is not
  // taken for a number. It is read before the prefixes, so that 0B0h is hex
  // B0 and not a binary number.
  if (value.size() >= 2 && (value.back() == 'h' || value.back() == 'H') && IsDigit(value[0])) {
    std::string_view digits = value.substr(0, value.size() - 1);
    if (Digits(digits, 16)) {
      if (digits.size() == 3 && digits[0] == '0') digits.remove_prefix(1);
      return InView(table, Notation::kHex, kHexSearch, digits, 16);
    }
  }
  if (TakePrefix(rest, "0x")) return InView(table, Notation::kHex, kHexSearch, rest, 16);
  if (TakePrefix(rest, "0b")) return InView(table, Notation::kBinary, kBinarySearch, rest, 2);
  if (TakePrefix(rest, "0o")) return OctalReading(table, rest);
  if (TakePrefix(rest, "e:")) return InView(table, Notation::kEbcdic, kEbcdicSearch, rest, 16);
  if (TakePrefix(rest, "m:"))
    return OfCode(Notation::kMnemonic, Search(table, kMnemonicSearch, rest));
  if (TakePrefix(rest, "c:")) return CharacterReading(Notation::kCharacter, rest, page);
  if (value.size() >= 2 && value[0] == '^') {
    return OfCode(Notation::kControlKey, Search(table, kControlKeySearch, value));
  }
  if (!value.empty() && std::all_of(value.begin(), value.end(), IsDigit)) {
    return InView(table, Notation::kDecimal, kDecimalSearch, value, 10);
  }
  if (auto r = OfCode(Notation::kMnemonic, Search(table, kMnemonicSearch, value))) return r;
  if (auto r = CharacterReading(Notation::kCharacter, value, page)) return r;
  if (auto r = CEscapeReading(value, page)) return r;
  if (auto r = HtmlReading(value, page)) return r;
  if (auto r = OfCode(Notation::kName, CodeNamed(table, value))) return r;
  return OfCode(Notation::kKeyView, KeyViewCode(table, value));
}

std::optional<int> FindQueryCode(const CodeTable& table, std::string_view value) {
  const std::optional<Reading> r = ReadValue(table, value);
  return r ? r->code : std::nullopt;
}

std::optional<Range> ReadRange(const CodeTable& table, std::string_view value) {
  std::optional<Range> mixed;
  for (std::size_t at = value.find(".."); at != std::string_view::npos;
       at = value.find("..", at + 1)) {
    if (at == 0 || at + 2 >= value.size()) continue;
    const std::optional<Reading> from = ReadValue(table, value.substr(0, at));
    const std::optional<Reading> to = ReadValue(table, value.substr(at + 2));
    if (!from || !to) continue;
    if (from->notation == to->notation) return Range{*from, *to};
    if (!mixed) mixed = Range{*from, *to};
  }
  return mixed;
}

namespace {

// How far each notation's scale runs, and how a complaint says it. The
// notations on the code scale run over the 256 codes.
struct ScaleSpan {
  Notation notation;
  std::uint32_t last;
  std::string_view text;
};
constexpr ScaleSpan kScaleSpans[] = {
    {Notation::kDecimal, 255, "decimal runs 0-255"},
    {Notation::kHex, 0xFF, "hex runs 0x00-0xFF"},
    {Notation::kBinary, 0xFF, "binary runs 0b0-0b11111111"},
    {Notation::kOctal, 0377, "octal runs 0o0-0o377"},
    {Notation::kEbcdic, 0xFF, "EBCDIC runs e:00-e:FF"},
    {Notation::kCharacter, kLastCodePoint, "code points run U+0000-U+10FFFF"},
    {Notation::kCodePoint, kLastCodePoint, "code points run U+0000-U+10FFFF"},
    {Notation::kCodePointEscape, kLastCodePoint, "code points run U+0000-U+10FFFF"},
    {Notation::kHtml, kLastCodePoint, "code points run U+0000-U+10FFFF"},
};

}  // namespace

std::string_view PastItsScale(const Reading& r) {
  for (const ScaleSpan& s : kScaleSpans) {
    if (s.notation == r.notation) return r.value > s.last ? s.text : std::string_view();
  }
  return r.value > 0xFF ? "codes run 0-255" : "";
}

std::optional<std::string> HexBytes(std::string_view text) {
  // Between bytes: white space (line ends too, as xxd -p writes them),
  // colons, commas, hyphens.
  return HexPairs(text, " \t\n\r\v\f:,-");
}

std::optional<int> CharacterCode(std::string_view character, const PcPage& page) {
  const std::optional<Reading> r = CharacterReading(Notation::kCharacter, character, page);
  return r ? r->code : std::nullopt;
}

std::size_t CharacterLength(std::string_view text, bool more_follows) {
  if (text.empty()) return 0;
  const Utf8Char ch = DecodeUtf8(text);
  // Asks the caller to read more. At the end of the input more_follows is false, and the
  // unfinished character's first byte is then cut off alone.
  if (ch.kind == Utf8Char::Kind::kIncomplete && more_follows) return 0;
  return ch.kind == Utf8Char::Kind::kCharacter ? ch.length : 1;
}

std::vector<std::string> SplitCharacters(std::string_view text) {
  std::vector<std::string> out;
  while (!text.empty()) {
    // With false and a text that is not empty the length is at least 1, so each pass shortens the
    // text and the loop ends.
    const std::size_t length = CharacterLength(text, false);
    out.emplace_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return out;
}

// These samples mirror the forms ReadValue and ReadRange accept; keep them in step when a form is
// added or changed there.
std::string_view ValueForms() {
  return "the forms: 65 0x41 41h 0b1000001 0o101 e:C1 A c:5 ESC m:SP ^[ Alt130 U+263A \\n \\x1b "
         "\\033 \\u263A &amp; &#65; &#x41; ESCAPE NL, and ranges A..B of one form";
}

}  // namespace codavert
