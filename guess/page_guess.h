// Which code page a file's bytes are in. Each page's reading of the bytes is
// scored by how much it looks like text: letters of one script and one
// alphabet in words, with spaces, line ends and punctuation between them,
// scores well; box drawing, symbols, controls, bytes the page leaves
// undefined, scripts mixed within a word and capitals inside small letters
// score badly. The bytes are counted once, alone and in pairs, as they come,
// so that a file of any size is scored from its counts; pages that read
// every byte present alike are one candidate.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/model/code_pages.h"

namespace codavert {

// The counts of a file's bytes, alone and in pairs of neighbours, and its
// first bytes, from which the sample lines are taken.
class ByteCounts {
 public:
  ByteCounts();
  // Counts the next piece of the file.
  void Add(std::string_view bytes);
  std::uint64_t Total() const { return total_; }
  std::uint64_t Count(std::uint8_t byte) const { return bytes_[byte]; }
  // Every byte below 0x80.
  bool SevenBit() const;
  // The pairs of neighbours that occur: first byte * 256 + second.
  const std::vector<std::uint64_t>& Pairs() const { return pairs_; }
  // The bytes that stand on either side of a space of either kind (0x20
  // in the PC pages, 0x40 in the EBCDIC ones): the byte before * 256 + the
  // byte after, for a space of kSpaces[i].
  static constexpr std::array<std::uint8_t, 2> kSpaces = {0x20, 0x40};
  const std::vector<std::uint64_t>& AroundSpace(std::size_t i) const { return around_[i]; }
  std::string_view Head() const { return head_; }
  // Every byte so far is well-formed UTF-8 (a character cut off by the end
  // of the bytes counts as well-formed) and holds a character of two bytes
  // or more.
  bool Utf8() const { return utf8_valid_ && utf8_multibyte_; }

 private:
  std::array<std::uint64_t, 256> bytes_{};
  std::vector<std::uint64_t> pairs_;
  std::array<std::vector<std::uint64_t>, 2> around_;
  std::string head_;
  std::uint64_t total_ = 0;
  // The UTF-8 check: whether it still holds, whether a character of more
  // than one byte was seen, and the start of a character that the last
  // piece cut off.
  bool utf8_valid_ = true;
  bool utf8_multibyte_ = false;
  std::string utf8_cut_;
  void CheckUtf8(std::string_view bytes);
  // The last two bytes counted, -1 before there are any.
  int last_ = -1;
  int before_last_ = -1;
};

// A page with its reading of every byte.
struct PageReading {
  const PageName* page;
  PageCharacters characters;
};

// Every page on offer, PC and EBCDIC, read from iconv.
std::vector<PageReading> ReadAllPages();

// One answer: the pages that read the file alike, its score in them and a
// line of it as they read it.
struct Candidate {
  std::vector<const PageName*> pages;
  // 0 (nothing like text) to 100 (letters, spaces and punctuation alone).
  double score = 0;
  // UTF-8: a line of the file, the first that holds a byte above 0x7F (else
  // the first), as the pages read it; a control or an undefined byte is
  // U+FFFD, a tab a space.
  std::string sample;
};

// The score from which a page fits well enough to be named.
inline constexpr double kFitScore = 60;

struct Guess {
  // Best first; the pages of each in the order of the page tables.
  std::vector<Candidate> candidates;
  // Every byte is below 0x80 and reads well: every PC page reads it the
  // same.
  bool ascii = false;
  // The best candidate scores at least kFitScore.
  bool fits = false;
  // The bytes are UTF-8 with characters beyond ASCII: no single-byte page
  // is the file's, whatever the candidates score; utf8_sample is its line
  // as UTF-8 reads it, chosen and cut as a candidate's.
  bool utf8 = false;
  std::string utf8_sample;
};

// Ranks the pages by their reading of the counted bytes; an empty file has
// no candidates.
Guess GuessPages(const ByteCounts& counts, std::span<const PageReading> pages);

// The sample line of bytes as a page reads them, at most width characters.
std::string SampleLine(std::string_view bytes, const PageCharacters& page, std::size_t width);

}  // namespace codavert
