// Character kinds and the alphabets.
#include "guess/letters.h"

#include <algorithm>
#include <array>

#include "console/model/code_pages.h"
#include "console/model/cp437.h"

namespace codavert {

namespace {

bool In(char32_t cp, char32_t first, char32_t last) {
  return cp >= first && cp <= last;
}

// Callers outside ASCII leave accented at its default of true; only the two ASCII ranges pass
// false.
CharKind Letter(Script script, bool upper, bool accented = true) {
  return {CharClass::kLetter, script, upper, accented};
}

// The case of a letter of Latin Extended-A (U+0100..U+017F): pairs of
// capital and small letters, the capital even except between U+0139 and
// U+0148 and from U+0179 on, where it is odd.
bool LatinExtendedUpper(char32_t cp) {
  // Small letters that stand outside the pairs. By parity alone U+0138 and U+017F would come out
  // as capitals.
  if (cp == 0x0138 || cp == 0x0149 || cp == 0x017F) return false;
  // Ÿ is a capital whose small letter, ÿ, lies outside this block at U+00FF.
  if (cp == 0x0178) return true;
  const bool odd_upper = In(cp, 0x0139, 0x0148) || cp >= 0x0179;
  // Capital when the parity matches the range's rule: Ł (U+0141) is odd where capitals are odd, so
  // true; ą (U+0105) is odd where capitals are even, so false.
  return (cp % 2 == 1) == odd_upper;
}

// The marks of prose beyond ASCII: quotes, dashes, the ellipsis, the
// inverted marks, the guillemets, the middle dot.
constexpr std::array<char32_t, 18> kProseMarks = {0x00A1, 0x00AB, 0x00B7, 0x00BB, 0x00BF, 0x0387,
                                                  0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C,
                                                  0x201D, 0x201E, 0x2026, 0x2039, 0x203A, 0x05BE};

}  // namespace

// The first test that matches decides, so the order matters: narrow cases come before the ranges
// that contain them, and whatever no test claims ends as a symbol.
CharKind KindOf(char32_t cp) {
  if (cp == kNoCharacter) return {};
  if (In(cp, 'a', 'z')) return Letter(Script::kLatin, false, false);
  if (In(cp, 'A', 'Z')) return Letter(Script::kLatin, true, false);
  if (In(cp, '0', '9')) return {CharClass::kDigit};
  if (cp == ' ' || cp == '\t') return {CharClass::kSpace};
  // Must come before the control test, whose ranges also take in line feed, carriage return, form
  // feed and U+0085.
  if (IsLineEnd(cp)) return {CharClass::kLineEnd};
  if (cp < 0x20 || In(cp, 0x7F, 0x9F)) return {CharClass::kControl};
  // Letters, digits, the space and controls have already returned, so only the ASCII signs are
  // left here.
  if (cp < 0x7F) {
    constexpr std::string_view kProse = ".,;:!?'\"()-/%&";
    return {kProse.find(static_cast<char>(cp)) != std::string_view::npos ? CharClass::kPunctuation
                                                                         : CharClass::kRareAscii};
  }
  if (std::find(kProseMarks.begin(), kProseMarks.end(), cp) != kProseMarks.end()) {
    return {CharClass::kPunctuation};
  }
  if (cp == 0x00A0) return {CharClass::kSpace};
  // The multiplication and division signs sit among these letters and fall through to the symbols.
  if (In(cp, 0x00C0, 0x00FF) && cp != 0x00D7 && cp != 0x00F7) {
    // Capitals run up to U+00DE; ß (U+00DF) and everything after it are small.
    return Letter(Script::kLatin, cp < 0x00DF);
  }
  if (In(cp, 0x0100, 0x017F)) return Letter(Script::kLatin, LatinExtendedUpper(cp));
  if (In(cp, 0x0218, 0x021B)) return Letter(Script::kLatin, cp % 2 == 0);  // Ș ș Ț ț
  // U+0387 is a mark, and the other three code points left out have no character assigned.
  if (In(cp, 0x0386, 0x03CE) && cp != 0x0387 && cp != 0x038B && cp != 0x038D && cp != 0x03A2) {
    // Capitals end at U+03AB, but ΐ (U+0390) is a small letter placed before them.
    return Letter(Script::kGreek, cp < 0x03AC && cp != 0x0390);
  }
  if (In(cp, 0x0400, 0x045F)) return Letter(Script::kCyrillic, cp < 0x0430);
  if (In(cp, 0x0490, 0x0491)) return Letter(Script::kCyrillic, cp == 0x0490);
  // Hebrew has no case, so upper stays false; scoring by case has to exempt the script itself.
  if (In(cp, 0x05D0, 0x05EA)) return Letter(Script::kHebrew, false);
  return {CharClass::kSymbol};
}

// The binary search relies on letters being in ascending order, which Alphabets() sees to.
bool Alphabet::Has(char32_t cp) const {
  return std::binary_search(letters.begin(), letters.end(), cp);
}

std::span<const Alphabet> Alphabets() {
  // Each language's letters beyond ASCII, capitals and small.
  struct Spelled {
    std::string_view language;
    std::string_view letters;  // UTF-8
  };
  // Scoring looks up only letters that KindOf marks as accented, so a letter added here has an
  // effect only if KindOf knows it as one.
  static constexpr Spelled kSpelled[] = {
      {"French", "àâæçéèêëîïôœùûüÿÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ"},
      {"German", "äöüßÄÖÜ"},
      {"Portuguese", "áàâãçéêíóôõúüÁÀÂÃÇÉÊÍÓÔÕÚÜ"},
      {"Spanish", "áéíñóúüÁÉÍÑÓÚÜ"},
      {"Italian", "àèéìíîòóùúÀÈÉÌÍÎÒÓÙÚ"},
      {"Catalan", "àçèéíïòóúüÀÇÈÉÍÏÒÓÚÜ"},
      {"Dutch", "áéëíïóöúüÁÉËÍÏÓÖÚÜ"},
      {"Danish and Norwegian", "æøåéóÆØÅÉÓ"},
      {"Swedish and Finnish", "åäöéÅÄÖÉ"},
      {"Icelandic", "áðéíóúýþæöÁÐÉÍÓÚÝÞÆÖ"},
      {"Turkish", "çğıöşüâîûÇĞİÖŞÜÂÎÛ"},
      {"Polish", "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"},
      {"Czech", "áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ"},
      {"Slovak", "áäčďéíĺľňóôŕšťúýžÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ"},
      {"Hungarian", "áéíóöőúüűÁÉÍÓÖŐÚÜŰ"},
      {"Croatian and Slovene", "čćđšžČĆĐŠŽ"},
      {"Romanian", "ăâîșțşţĂÂÎȘȚŞŢ"},
      {"Albanian", "çëÇË"},
      {"Russian", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё"},
      {"Ukrainian", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЬЮЯабвгдежзийклмнопрстуфхцчшщьюяЄєІіЇїҐґ"},
      {"Belarusian", "АБВГДЕЖЗЙКЛМНОПРСТУФХЦЧШЫЬЭЮЯабвгдежзйклмнопрстуфхцчшыьэюяЁёІіўЎ"},
      {"Bulgarian", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯабвгдежзийклмнопрстуфхцчшщъьюя"},
      {"Serbian", "абвгдђежзијклљмнњопрстћуфхцчџшАБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ"},
      {"Macedonian", "абвгдѓежзѕијклљмнњопрстќуфхцчџшАБВГДЃЕЖЗЅИЈКЛЉМНЊОПРСТЌУФХЦЧЏШ"},
      {"Greek", "ΆΈΉΊΌΎΏΐΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩΪΫάέήίΰαβγδεζηθικλμνξοπρςστυφχψωϊϋόύώ"},
      {"Hebrew", "אבגדהוזחטיךכלםמןנסעףפץצקרשת"},
  };
  // Built once, on the first call, and kept until the program ends, so the returned span stays
  // valid.
  static const std::vector<Alphabet> alphabets = [] {
    std::vector<Alphabet> out;
    for (const Spelled& s : kSpelled) {
      Alphabet a{s.language, {}};
      // Each turn decodes one character and drops its bytes: ß is two bytes, giving U+00DF and a
      // length of 2. The spellings must be valid UTF-8, as the result's kind is not checked.
      for (std::string_view rest = s.letters; !rest.empty();) {
        const Utf8Char ch = DecodeUtf8(rest);
        a.letters.push_back(ch.cp);
        rest.remove_prefix(ch.length);
      }
      // The spellings follow no code point order, and Has() would miss letters without this sort.
      std::sort(a.letters.begin(), a.letters.end());
      out.push_back(std::move(a));
    }
    return out;
  }();
  return alphabets;
}

}  // namespace codavert
