// The code pages on offer: the PC pages whose glyphs the codes can show and
// the EBCDIC pages their EBCDIC view can come from. A page is data made from
// glibc's iconv; code page 437 is the built-in glyph table and costs nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace codavert {

// A page on offer: the number the options and settings take, the name iconv
// knows it by, and one line on it.
struct PageName {
  std::string_view number;
  std::string_view iconv;
  std::string_view description;
};

// The PC pages, the default first.
inline constexpr PageName kPcPages[] = {
    {"437", "IBM437", "IBM PC, United States (the default)"},
    {"850", "IBM850", "DOS Latin 1, Western Europe"},
    {"852", "IBM852", "DOS Latin 2, Central Europe"},
    {"855", "IBM855", "DOS Cyrillic"},
    {"857", "IBM857", "DOS Turkish"},
    {"858", "IBM858", "DOS Latin 1 with the euro sign"},
    {"860", "IBM860", "DOS Portuguese"},
    {"861", "IBM861", "DOS Icelandic"},
    {"862", "IBM862", "DOS Hebrew"},
    {"863", "IBM863", "DOS Canadian French"},
    {"865", "IBM865", "DOS Nordic"},
    {"866", "IBM866", "DOS Russian"},
    {"869", "IBM869", "DOS Greek"},
    {"1252", "CP1252", "Windows Western Europe"},
    {"8859-1", "ISO-8859-1", "ISO Latin 1"},
    {"8859-15", "ISO-8859-15", "ISO Latin 9: Latin 1 with the euro sign"},
};

// The EBCDIC pages, the default first.
inline constexpr PageName kEbcdicPages[] = {
    {"037", "IBM037", "United States, Canada (the default)"},
    {"273", "IBM273", "Germany, Austria"},
    {"277", "IBM277", "Denmark, Norway"},
    {"278", "IBM278", "Finland, Sweden"},
    {"280", "IBM280", "Italy"},
    {"284", "IBM284", "Spain, Latin America"},
    {"285", "IBM285", "United Kingdom"},
    {"297", "IBM297", "France"},
    {"500", "IBM500", "International"},
    {"871", "IBM871", "Iceland"},
    {"1047", "IBM1047", "Latin 1 open systems (z/OS, z/VM)"},
    {"1140", "IBM1140", "United States, Canada with the euro sign"},
    {"1141", "IBM1141", "Germany, Austria with the euro sign"},
    {"1142", "IBM1142", "Denmark, Norway with the euro sign"},
    {"1143", "IBM1143", "Finland, Sweden with the euro sign"},
    {"1144", "IBM1144", "Italy with the euro sign"},
    {"1145", "IBM1145", "Spain, Latin America with the euro sign"},
    {"1146", "IBM1146", "United Kingdom with the euro sign"},
    {"1147", "IBM1147", "France with the euro sign"},
    {"1148", "IBM1148", "International with the euro sign"},
    {"1149", "IBM1149", "Iceland with the euro sign"},
};

inline constexpr const PageName& kDefaultPcPage = kPcPages[0];
inline constexpr const PageName& kDefaultEbcdicPage = kEbcdicPages[0];

// The page a name denotes among pages, as users write it: its number
// ("866", "037", "37"), its iconv name or the number after a vendor's or a
// standard's prefix ("IBM866", "cp866", "ibm-1047", "windows-1252",
// "ISO-8859-15", "iso8859_1"), or Latin 1 and 9 by those names ("latin1",
// "Latin-9"), in any case; nullptr when none has it. The options, the
// settings and the screen printouts all read pages through it.
const PageName* FindPage(std::span<const PageName> pages, std::string_view name);

// The numbers of the pages, separated by spaces ("437 850 ..."), for a usage
// error that names the valid ones.
std::string PageNumbers(std::span<const PageName> pages);

// Whether the page is one of kEbcdicPages (else one of kPcPages).
bool IsEbcdicPage(const PageName& page);

// The pages a list names: page numbers of either kind and the words "pc"
// (every PC page), "ebcdic" (every EBCDIC page) and "all", separated by
// commas, each page once in the order first named. What names no page is
// the error ("" when the list is good).
struct ListedPages {
  std::vector<const PageName*> pages;
  std::string error;
};
ListedPages ReadPageList(std::string_view list);

// Stands for "the page has no character for this byte"; no code point is
// this large.
inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// The character iconv reads each byte 0..255 as in a page, PC or EBCDIC:
// the control characters too, kNoCharacter where the page leaves the byte
// undefined. Page 437 is the built-in table. Throws std::runtime_error when
// iconv does not know the page.
using PageCharacters = std::array<char32_t, 256>;
PageCharacters CharactersOf(const PageName& page);

// A PC page: the character of each code 0..255 and the glyph the screen
// shows for it.
class PcPage {
 public:
  // The built-in page 437 (the glyph table itself; nothing is built).
  static const PcPage& Default();
  // A page built from iconv's table of it. Throws std::runtime_error when
  // iconv does not know the page.
  static PcPage Build(const PageName& name);

  const PageName& name() const { return *name_; }
  bool IsDefault() const { return name_ == &kDefaultPcPage; }

  // The character iconv gives the code: the control characters for 0..31
  // and 127 and the C1 controls where the page has them; none where the
  // page leaves the code undefined.
  std::optional<char32_t> Character(std::uint8_t code) const;
  // The code point of the code's glyph on the screen. Codes 0..31 and 127
  // keep the PC's glyphs on every page (code 0 is U+0000, shown blank); a
  // code the page leaves undefined or gives to a C1 control has none (it is
  // shown blank). On page 437 this is CodePoint (console/model/cp437.h).
  std::optional<char32_t> Glyph(std::uint8_t code) const;
  // The code point a screen or a printout shows for the code: its glyph, a
  // space where it has none, for U+0000 and for the no-break space.
  char32_t ShownGlyph(std::uint8_t code) const;
  // The code whose glyph (or, below 128, whose character) is cp: how a
  // typed character selects its code. A C1 control, which no code shows,
  // finds the code the page gives it (U+0085: 0x85 on 8859-1), as a C0
  // control finds its code.
  std::optional<std::uint8_t> CodeOf(char32_t cp) const;

 private:
  PcPage(const PageName& name, const PageCharacters& characters);

  const PageName* name_;
  // kNoCharacter where the page has no character.
  PageCharacters characters_;
  // CodeOf's answers for code points from 128 up, in code point order, made
  // once: a lookup of a code point costs a binary search, not a pass over
  // the page (a range of every code point asks 1.1 million of them).
  struct CodeOfPoint {
    char32_t cp;
    std::uint8_t code;
  };
  std::array<CodeOfPoint, 256> code_of_{};
  std::size_t code_of_size_ = 0;
};

// A code's EBCDIC code, none where the EBCDIC page lacks its character.
using EbcdicCodes = std::array<std::optional<std::uint8_t>, 256>;

// The EBCDIC code of each code's character in the PC page: iconv from the
// one page to the other, code by code, the way the value file's EBCDIC
// column is made for pages 437 and 037. Throws std::runtime_error when iconv
// does not know either page.
EbcdicCodes EbcdicCodesOf(const PcPage& pc, const PageName& ebcdic);

}  // namespace codavert
