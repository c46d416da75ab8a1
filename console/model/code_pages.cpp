// The code pages: their tables made from iconv.
#include "console/model/code_pages.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "console/base/iconv_conversion.h"
#include "console/model/cp437.h"

namespace codavert {

namespace {

// The controls whose codes keep the PC's glyphs on every page.
bool IsPcControlCode(std::uint8_t code) {
  return code < 0x20 || code == 0x7F;
}

// A control character: C0, DEL or C1.
bool IsControlCharacter(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

// The characters of page 437: the control characters below 32 and at 127,
// the glyph table above.
PageCharacters Cp437Characters() {
  PageCharacters chars{};
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    chars[c] = IsPcControlCode(code) ? char32_t(c) : kCp437Glyphs[c];
  }
  return chars;
}

}  // namespace

namespace {

// The name in lower case, without the vendor's or standard's prefix and
// the separator after it, and a number without its leading zeros: the form
// two names of one page have in common ("IBM-037" and "37": "37").
std::string PageKey(std::string_view name) {
  std::string key;
  for (char ch : name) key += ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
  // The names of Latin 1 and Latin 9 that carry no number of theirs.
  constexpr std::pair<std::string_view, std::string_view> kLatin[] = {
      {"latin1", "8859-1"},  {"latin-1", "8859-1"},  {"l1", "8859-1"},
      {"latin9", "8859-15"}, {"latin-9", "8859-15"}, {"l9", "8859-15"}};
  for (const auto& [alias, number] : kLatin) {
    if (key == alias) key = number;
  }
  for (std::string_view prefix : {"windows", "ibm", "cp", "iso"}) {
    if (key.rfind(prefix, 0) == 0 && key.size() > prefix.size()) {
      key.erase(0, prefix.size());
      if (key[0] == '-' || key[0] == '_' || key[0] == ' ') key.erase(0, 1);
      break;
    }
  }
  // ISO's own separator is a hyphen: 8859_1 and 8859-1 are one page.
  for (char& ch : key) ch = ch == '_' ? '-' : ch;
  const std::size_t digits = key.find_first_not_of('0');
  if (digits != std::string::npos && digits > 0) key.erase(0, digits);
  return key;
}

}  // namespace

const PageName* FindPage(std::span<const PageName> pages, std::string_view name) {
  if (name.empty()) return nullptr;
  for (const PageName& p : pages) {
    if (p.number == name) return &p;
  }
  const std::string key = PageKey(name);
  for (const PageName& p : pages) {
    if (PageKey(p.number) == key || PageKey(p.iconv) == key) return &p;
  }
  return nullptr;
}

std::string PageNumbers(std::span<const PageName> pages) {
  std::string out;
  for (const PageName& p : pages) {
    if (!out.empty()) out += ' ';
    out += p.number;
  }
  return out;
}

bool IsEbcdicPage(const PageName& page) {
  return &page >= std::begin(kEbcdicPages) && &page < std::end(kEbcdicPages);
}

ListedPages ReadPageList(std::string_view list) {
  ListedPages out;
  const auto add = [&out](const PageName& p) {
    if (std::find(out.pages.begin(), out.pages.end(), &p) == out.pages.end()) {
      out.pages.push_back(&p);
    }
  };
  for (;;) {
    const std::size_t comma = list.find(',');
    const std::string_view word = list.substr(0, comma);
    const bool all = word == "all";
    if (all || word == "pc") {
      for (const PageName& p : kPcPages) add(p);
    }
    if (all || word == "ebcdic") {
      for (const PageName& p : kEbcdicPages) add(p);
    }
    if (!all && word != "pc" && word != "ebcdic") {
      const PageName* p = FindPage(kPcPages, word);
      if (p == nullptr) p = FindPage(kEbcdicPages, word);
      if (p == nullptr) {
        out.pages.clear();
        out.error = "unknown code page '" + std::string(word) + "' (the pages: pc, ebcdic, all, " +
                    PageNumbers(kPcPages) + " " + PageNumbers(kEbcdicPages) + ")";
        return out;
      }
      add(*p);
    }
    if (comma == std::string_view::npos) return out;
    list.remove_prefix(comma + 1);
  }
}

PageCharacters CharactersOf(const PageName& page) {
  if (&page == &kDefaultPcPage) return Cp437Characters();
  const Iconv to_unicode("UTF-32LE", std::string(page.iconv));
  PageCharacters chars{};
  for (int c = 0; c < 256; ++c) {
    const std::optional<std::string> out = ConvertByte(to_unicode, static_cast<std::uint8_t>(c));
    chars[c] = kNoCharacter;
    if (!out || out->size() != 4) continue;
    const auto b = [&](int i) { return char32_t(static_cast<unsigned char>((*out)[i])); };
    chars[c] = b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
  }
  return chars;
}

PcPage::PcPage(const PageName& name, const PageCharacters& characters)
    : name_(&name), characters_(characters) {
  if (IsDefault()) return;
  // Which code a code point finds, where several could: a page's own
  // character before the PC glyph of a control code (850's pilcrow is 0xF4,
  // though code 20 shows one too), then a C1 control the page gives a code
  // to; among equals the lowest code.
  struct Candidate {
    char32_t cp;
    int rank;
    std::uint8_t code;
  };
  std::array<Candidate, 256> candidates{};
  std::size_t n = 0;
  for (int c = 1; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    if (const std::optional<char32_t> glyph = Glyph(code); glyph && *glyph >= 0x80) {
      candidates[n++] = {*glyph, IsPcControlCode(code) ? 1 : 0, code};
    } else if (characters_[c] >= 0x80 && IsControlCharacter(characters_[c])) {
      candidates[n++] = {characters_[c], 2, code};
    }
  }
  std::sort(
      candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(n),
      [](const Candidate& a, const Candidate& b) {
        return a.cp != b.cp ? a.cp < b.cp : a.rank != b.rank ? a.rank < b.rank : a.code < b.code;
      });
  for (std::size_t i = 0; i < n; ++i) {
    if (code_of_size_ > 0 && code_of_[code_of_size_ - 1].cp == candidates[i].cp) continue;
    code_of_[code_of_size_++] = {candidates[i].cp, candidates[i].code};
  }
}

const PcPage& PcPage::Default() {
  static const PcPage page(kDefaultPcPage, Cp437Characters());
  return page;
}

PcPage PcPage::Build(const PageName& name) {
  if (&name == &kDefaultPcPage) return Default();
  return PcPage(name, CharactersOf(name));
}

std::optional<char32_t> PcPage::Character(std::uint8_t code) const {
  if (characters_[code] == kNoCharacter) return std::nullopt;
  return characters_[code];
}

std::optional<char32_t> PcPage::Glyph(std::uint8_t code) const {
  if (IsPcControlCode(code)) return CodePoint(code);
  const char32_t cp = characters_[code];
  if (cp == kNoCharacter || IsControlCharacter(cp)) return std::nullopt;
  return cp;
}

char32_t PcPage::ShownGlyph(std::uint8_t code) const {
  const char32_t cp = Glyph(code).value_or(U' ');
  return cp == U'\0' || cp == U'\u00A0' ? U' ' : cp;
}

std::optional<std::uint8_t> PcPage::CodeOf(char32_t cp) const {
  if (cp < 0x80) return static_cast<std::uint8_t>(cp);
  if (IsDefault()) return Cp437FromUnicode(cp);
  const auto end = code_of_.begin() + static_cast<std::ptrdiff_t>(code_of_size_);
  const auto at = std::lower_bound(code_of_.begin(), end, cp,
                                   [](const CodeOfPoint& e, char32_t v) { return e.cp < v; });
  if (at == end || at->cp != cp) return std::nullopt;
  return at->code;
}

EbcdicCodes EbcdicCodesOf(const PcPage& pc, const PageName& ebcdic) {
  const Iconv to_ebcdic(std::string(ebcdic.iconv), std::string(pc.name().iconv));
  EbcdicCodes codes{};
  for (int c = 0; c < 256; ++c) {
    const std::optional<std::string> out = ConvertByte(to_ebcdic, static_cast<std::uint8_t>(c));
    if (out && out->size() == 1) codes[c] = static_cast<std::uint8_t>((*out)[0]);
  }
  return codes;
}

}  // namespace codavert
