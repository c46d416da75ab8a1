// The counts, the scores of each page's reading and the ranking.
#include "guess/page_guess.h"

#include <algorithm>
#include <map>

#include "console/model/cp437.h"
#include "guess/letters.h"

namespace codavert {

namespace {

// How many of the first bytes are kept for the sample lines.
constexpr std::size_t kHeadBytes = 64 * 1024;
// The sample lines' width, in characters.
constexpr std::size_t kSampleWidth = 72;

// What a character of each class is worth in a text: letters, spaces and
// line ends make it, digits and punctuation are fine in moderation, the rest
// marks a reading that is not the text's.
double Points(const CharKind& k, char32_t cp) {
  switch (k.cls) {
    case CharClass::kLetter:
    case CharClass::kSpace:
      return 1;
    case CharClass::kLineEnd:
      // A next line (EBCDIC's new line) is a line end a shade less common
      // than a line feed: a file that reads the same but for which of the
      // two its line ends are counts as the page that makes them line feeds.
      return cp == 0x85 ? 0.95 : 1;
    case CharClass::kDigit:
    case CharClass::kPunctuation:
      return 0.5;
    case CharClass::kRareAscii:
      return -1;
    case CharClass::kSymbol:
      return -3;
    case CharClass::kControl:
      return -4;
    case CharClass::kUndefined:
      return -8;
  }
  return 0;
}

// What a pair of neighbours costs beyond its two characters: two letters of
// different scripts, a capital right after a small letter, two Latin letters
// beyond ASCII in a row.
double PairPoints(const CharKind& a, const CharKind& b) {
  if (a.cls != CharClass::kLetter || b.cls != CharClass::kLetter) return 0;
  if (a.script != b.script) return -3;
  double points = 0;
  if (!a.upper && b.upper) points -= 1.5;
  if (a.script == Script::kLatin && a.accented && b.accented) points -= 0.5;
  return points;
}

// What a small letter costs where a sentence begins: after a full stop, a
// question or an exclamation mark and a space.
constexpr double kSmallAfterStopPoints = -1.5;

bool EndsSentence(char32_t cp) {
  return cp == '.' || cp == '!' || cp == '?';
}

// What each letter beyond ASCII that the best-fitting alphabet lacks costs.
constexpr double kMisfitPoints = -2;

// The pairs of neighbours that occur, with their counts, gathered once from
// the 65536 of each table, so that each page's score runs over these alone.
struct Occurring {
  std::uint16_t pair;  // first byte * 256 + second
  std::uint64_t n;
};
struct Neighbours {
  std::vector<Occurring> pairs;
  // Around a space of ByteCounts::kSpaces[i].
  std::array<std::vector<Occurring>, 2> around;
};

std::vector<Occurring> OccurringOf(const std::vector<std::uint64_t>& counted) {
  std::vector<Occurring> out;
  for (std::size_t p = 0; p < counted.size(); ++p) {
    if (counted[p] != 0) out.push_back({static_cast<std::uint16_t>(p), counted[p]});
  }
  return out;
}

Neighbours NeighboursOf(const ByteCounts& counts) {
  return {OccurringOf(counts.Pairs()),
          {OccurringOf(counts.AroundSpace(0)), OccurringOf(counts.AroundSpace(1))}};
}

// What a sign in its usual place is worth: as much as punctuation. A sign
// rare in prose is common in its place, and there it tells the page that
// reads it so from one that reads the same byte as a stray letter: a
// mainframe file's [A] and {B} against ÞAæ, its 12.50 ¢ against 12.50 þ.
constexpr double kPlacedPoints = 1;

// The brackets, each opener with its closer. A closer counts as placed
// unless a letter follows it (a word never goes on after a bracket shuts:
// "gr}n" is German's ü read in the wrong page), an opener as far as there
// are such closers to pair with.
constexpr std::array<std::pair<char32_t, char32_t>, 2> kBrackets = {{{'[', ']'}, {'{', '}'}}};

// A currency sign beside a digit, or with a space between them (12.50 ¢,
// $5, € 20), and the not sign before a comparison (¬= ¬< ¬>) are in their
// usual places.
bool IsCurrency(char32_t cp) {
  return cp == '$' || cp == 0x00A2 || cp == 0x00A3 || cp == 0x00A5 || cp == 0x20AC || cp == 0x20A7;
}

bool Placed(char32_t before, char32_t after, bool spaced) {
  const auto digit = [](char32_t cp) { return cp >= '0' && cp <= '9'; };
  if ((IsCurrency(before) && digit(after)) || (digit(before) && IsCurrency(after))) return true;
  return !spaced && before == 0x00AC && (after == '=' || after == '<' || after == '>');
}

// The points the signs in their usual places gain over their own class's.
double PlacementPoints(const ByteCounts& counts, const Neighbours& neighbours,
                       const PageCharacters& page, const std::array<CharKind, 256>& kinds) {
  // How often each byte stands in its usual place (at most its count).
  std::array<std::uint64_t, 256> placed{};
  // How often each byte stands right before a letter.
  std::array<std::uint64_t, 256> before_letter{};
  const auto mark = [&](const std::vector<Occurring>& counted, bool spaced) {
    for (const auto& [pair, n] : counted) {
      const std::size_t a = pair >> 8;
      const std::size_t b = pair & 0xFF;
      if (Placed(page[a], page[b], spaced)) placed[IsCurrency(page[b]) ? b : a] += n;
      if (!spaced && kinds[b].cls == CharClass::kLetter) before_letter[a] += n;
    }
  };
  mark(neighbours.pairs, false);
  for (std::size_t s = 0; s < ByteCounts::kSpaces.size(); ++s) {
    if (page[ByteCounts::kSpaces[s]] == ' ') mark(neighbours.around[s], true);
  }
  // The brackets: the closers that no letter follows, and as many openers.
  for (const auto& bracket : kBrackets) {
    // Named, not bound: clang 14 cannot capture a structured binding.
    const char32_t open = bracket.first;
    const char32_t close = bracket.second;
    const auto free = [&](int b) {
      const std::uint64_t n = counts.Count(static_cast<std::uint8_t>(b));
      return page[b] == open ? n : page[b] == close ? n - before_letter[b] : 0;
    };
    std::uint64_t openers = 0;
    std::uint64_t closers = 0;
    for (int b = 0; b < 256; ++b) (page[b] == open ? openers : closers) += free(b);
    std::uint64_t left_open = std::min(openers, closers);
    std::uint64_t left_close = left_open;
    for (int b = 0; b < 256; ++b) {
      std::uint64_t& left = page[b] == open ? left_open : left_close;
      const std::uint64_t take = std::min(left, free(b));
      placed[b] += take;
      left -= take;
    }
  }
  double points = 0;
  for (int b = 0; b < 256; ++b) {
    const std::uint64_t n = std::min(placed[b], counts.Count(static_cast<std::uint8_t>(b)));
    if (n != 0) points += static_cast<double>(n) * (kPlacedPoints - Points(kinds[b], page[b]));
  }
  return points;
}

// The pages most files are in, PC and EBCDIC: of two readings about as
// good, the one of a page among these comes first.
constexpr std::array<std::string_view, 5> kCommonPages = {"437", "850", "037", "500", "1047"};
constexpr double kCommonPoints = 0.25;

// The score of one page's reading of the counted bytes.
double ScoreOf(const ByteCounts& counts, const Neighbours& neighbours, const PageCharacters& page) {
  std::array<CharKind, 256> kinds;
  for (int b = 0; b < 256; ++b) kinds[b] = KindOf(page[b]);
  double total = 0;
  // The letters beyond ASCII, by code point, with their counts.
  std::vector<std::pair<char32_t, std::uint64_t>> accented;
  for (int b = 0; b < 256; ++b) {
    const std::uint64_t n = counts.Count(static_cast<std::uint8_t>(b));
    if (n == 0) continue;
    total += static_cast<double>(n) * Points(kinds[b], page[b]);
    if (kinds[b].cls == CharClass::kLetter && kinds[b].accented) accented.emplace_back(page[b], n);
  }
  for (const auto& [pair, n] : neighbours.pairs) {
    total += static_cast<double>(n) * PairPoints(kinds[pair >> 8], kinds[pair & 0xFF]);
  }
  for (std::size_t s = 0; s < ByteCounts::kSpaces.size(); ++s) {
    if (page[ByteCounts::kSpaces[s]] != ' ') continue;
    for (const auto& [pair, n] : neighbours.around[s]) {
      const CharKind& after = kinds[pair & 0xFF];
      if (EndsSentence(page[pair >> 8]) && after.cls == CharClass::kLetter && !after.upper &&
          after.script != Script::kHebrew) {
        total += kSmallAfterStopPoints * static_cast<double>(n);
      }
    }
  }
  if (!accented.empty()) {
    std::uint64_t best = ~std::uint64_t{0};
    for (const Alphabet& a : Alphabets()) {
      std::uint64_t misfit = 0;
      for (const auto& [cp, n] : accented) misfit += a.Has(cp) ? 0 : n;
      best = std::min(best, misfit);
    }
    total += kMisfitPoints * static_cast<double>(best);
  }
  total += PlacementPoints(counts, neighbours, page, kinds);
  const double score = 100 * total / static_cast<double>(counts.Total());
  return std::clamp(score, 0.0, 100.0);
}

}  // namespace

ByteCounts::ByteCounts()
    : pairs_(256 * 256),
      around_{std::vector<std::uint64_t>(256 * 256), std::vector<std::uint64_t>(256 * 256)} {}

void ByteCounts::Add(std::string_view bytes) {
  if (head_.size() < kHeadBytes) head_.append(bytes.substr(0, kHeadBytes - head_.size()));
  std::size_t i = 0;
  // The two bytes before the next, as in the last piece: the pairs and the
  // bytes around a space run on across pieces.
  int prev2 = before_last_;
  int prev = last_;
  for (; i < bytes.size() && prev < 0; ++i) {
    prev = static_cast<unsigned char>(bytes[i]);
    ++bytes_[static_cast<unsigned>(prev)];
  }
  auto p = static_cast<unsigned>(prev);
  auto p2 = static_cast<unsigned>(prev2 < 0 ? 0 : prev2);
  bool p2_valid = prev2 >= 0;
  for (; i < bytes.size(); ++i) {
    const unsigned b = static_cast<unsigned char>(bytes[i]);
    ++bytes_[b];
    ++pairs_[p << 8 | b];
    if (p2_valid && (p == kSpaces[0] || p == kSpaces[1])) {
      ++around_[p == kSpaces[0] ? 0 : 1][p2 << 8 | b];
    }
    p2 = p;
    p2_valid = true;
    p = b;
  }
  if (prev >= 0) {
    before_last_ = p2_valid ? static_cast<int>(p2) : -1;
    last_ = static_cast<int>(p);
  }
  total_ += bytes.size();
  CheckUtf8(bytes);
}

void ByteCounts::CheckUtf8(std::string_view bytes) {
  if (!utf8_valid_) return;
  std::size_t i = 0;
  if (!utf8_cut_.empty()) {
    // The cut character, finished from this piece (its 4 bytes at most).
    const std::size_t had = utf8_cut_.size();
    utf8_cut_.append(bytes.substr(0, 4 - had));
    const Utf8Char ch = DecodeUtf8(utf8_cut_);
    if (ch.kind == Utf8Char::Kind::kInvalid) {
      utf8_valid_ = false;
      return;
    }
    if (ch.kind == Utf8Char::Kind::kIncomplete) return;  // the piece was shorter still
    utf8_multibyte_ = true;
    i = ch.length - had;
    utf8_cut_.clear();
  }
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const Utf8Char ch = DecodeUtf8(bytes.substr(i));
    if (ch.kind == Utf8Char::Kind::kInvalid) {
      utf8_valid_ = false;
      return;
    }
    if (ch.kind == Utf8Char::Kind::kIncomplete) {
      utf8_cut_ = bytes.substr(i);
      return;
    }
    utf8_multibyte_ = true;
    i += ch.length;
  }
}

bool ByteCounts::SevenBit() const {
  return std::all_of(bytes_.begin() + 0x80, bytes_.end(), [](std::uint64_t n) { return n == 0; });
}

std::vector<PageReading> ReadAllPages() {
  std::vector<PageReading> pages;
  for (const std::span<const PageName> table :
       {std::span<const PageName>(kPcPages), std::span<const PageName>(kEbcdicPages)}) {
    for (const PageName& p : table) pages.push_back({&p, CharactersOf(p)});
  }
  return pages;
}

namespace {

// The sample line of bytes, read a character at a time by read (the
// character at the start of some bytes, and its length in bytes).
template <typename Read>
std::string SampleOf(std::string_view bytes, Read read, std::size_t width) {
  const auto high = [](char ch) { return (ch & 0x80) != 0; };
  // The lines as read; the first with a byte above 0x7F, else the first.
  std::string_view chosen;
  bool first = true;
  bool line_high = false;
  for (std::size_t i = 0, start = 0; i <= bytes.size();) {
    const auto [cp, length] =
        i < bytes.size() ? read(bytes.substr(i)) : std::pair<char32_t, std::size_t>{'\n', 1};
    if (!IsLineEnd(cp)) {
      line_high = line_high || high(bytes[i]);
      i += length;
      continue;
    }
    const std::string_view line = bytes.substr(start, i - start);
    if (first || line_high) chosen = line;
    if (line_high) break;
    first = false;
    i += length;
    start = i;
  }
  // Its characters, and the first with a byte above 0x7F.
  std::size_t chars = 0;
  std::size_t first_high = std::string_view::npos;
  for (std::size_t i = 0; i < chosen.size(); ++chars) {
    if (first_high == std::string_view::npos && high(chosen[i])) first_high = chars;
    i += read(chosen.substr(i)).second;
  }
  // A long line is shown from a little before its first byte above 0x7F.
  std::string out;
  std::size_t from = 0;
  if (first_high != std::string_view::npos && first_high + 1 > width / 2 && chars > width) {
    from = first_high - width / 4;
    out = "…";
  }
  std::size_t shown = from == 0 ? 0 : 1;
  for (std::size_t i = 0, at = 0; i < chosen.size() && shown < width; ++at) {
    auto [cp, length] = read(chosen.substr(i));
    i += length;
    if (at < from) continue;
    if (shown + 1 == width && i < chosen.size()) {
      out += "…";
      break;
    }
    const CharClass cls = KindOf(cp).cls;
    if (cp == '\t') cp = ' ';
    if (cls == CharClass::kUndefined || cls == CharClass::kControl || cls == CharClass::kLineEnd) {
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
    ++shown;
  }
  return out;
}

// The sample line of bytes as UTF-8 reads them; a character the bytes cut
// off is U+FFFD.
std::string Utf8SampleLine(std::string_view bytes, std::size_t width) {
  return SampleOf(
      bytes,
      [](std::string_view rest) {
        const Utf8Char ch = DecodeUtf8(rest);
        return std::pair<char32_t, std::size_t>{
            ch.kind == Utf8Char::Kind::kCharacter ? ch.cp : kNoCharacter, ch.length};
      },
      width);
}

}  // namespace

std::string SampleLine(std::string_view bytes, const PageCharacters& page, std::size_t width) {
  return SampleOf(
      bytes,
      [&](std::string_view rest) {
        return std::pair<char32_t, std::size_t>{page[static_cast<unsigned char>(rest[0])], 1};
      },
      width);
}

Guess GuessPages(const ByteCounts& counts, std::span<const PageReading> pages) {
  Guess guess;
  if (counts.Total() == 0) return guess;
  // The pages that read every byte present alike, in the order of pages.
  std::vector<std::vector<std::size_t>> groups;
  const auto alike = [&](const PageReading& a, const PageReading& b) {
    for (int byte = 0; byte < 256; ++byte) {
      if (counts.Count(static_cast<std::uint8_t>(byte)) != 0 &&
          a.characters[byte] != b.characters[byte]) {
        return false;
      }
    }
    return true;
  };
  for (std::size_t i = 0; i < pages.size(); ++i) {
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& g) { return alike(pages[g.front()], pages[i]); });
    if (group == groups.end()) {
      groups.push_back({i});
    } else {
      group->push_back(i);
    }
  }
  const Neighbours neighbours = NeighboursOf(counts);
  for (const std::vector<std::size_t>& g : groups) {
    Candidate c;
    for (std::size_t i : g) c.pages.push_back(pages[i].page);
    c.score = ScoreOf(counts, neighbours, pages[g.front()].characters);
    if (std::any_of(c.pages.begin(), c.pages.end(), [](const PageName* p) {
          return std::find(kCommonPages.begin(), kCommonPages.end(), p->number) !=
                 kCommonPages.end();
        })) {
      c.score = std::min(c.score + kCommonPoints, 100.0);
    }
    c.sample = SampleLine(counts.Head(), pages[g.front()].characters, kSampleWidth);
    guess.candidates.push_back(std::move(c));
  }
  std::stable_sort(guess.candidates.begin(), guess.candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
  const Candidate& best = guess.candidates.front();
  guess.fits = best.score >= kFitScore;
  guess.ascii = guess.fits && counts.SevenBit() && !IsEbcdicPage(*best.pages.front());
  guess.utf8 = counts.Utf8();
  if (guess.utf8) guess.utf8_sample = Utf8SampleLine(counts.Head(), kSampleWidth);
  return guess;
}

}  // namespace codavert
