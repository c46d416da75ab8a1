// The guess of a file's code page, as the query writes it.
#include "query/guess_query.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "guess/page_guess.h"

namespace codavert {

namespace {

// The size of the pieces the file is read in.
constexpr std::size_t kPiece = 65536;
// The text format's lines: the score's width and the indent of the rest.
constexpr std::size_t kLineWidth = 80;
// Seven columns: a score right-aligned in the first five, then two spaces. Wrapped page lists and
// sample lines start at the same column as the first page.
constexpr std::string_view kIndent = "       ";
// The record of a file that is UTF-8, before the pages': a certainty, so the
// highest score.
constexpr std::string_view kUtf8Name = "utf-8";
constexpr double kUtf8Score = 100;

std::string ScoreText(double score) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", score);
  return buf;
}

// The separator goes in only once out holds something, so one page gives its bare number and no
// pages give an empty string.
std::string Joined(const std::vector<const PageName*>& pages, std::string_view between) {
  std::string out;
  for (const PageName* p : pages) {
    if (!out.empty()) out += between;
    out += p->number;
  }
  return out;
}

// The pages of a candidate after its score, wrapped within the line.
std::string PagesLines(const Candidate& c) {
  std::string score = ScoreText(c.score);
  // A score of 87.5 has four characters, so 7 - 2 - 4 = 1 space goes before it; 100.0 gets none.
  // The subtraction is unsigned, so the score's text must not exceed five characters.
  std::string line = std::string(kIndent.size() - 2 - score.size(), ' ') + score + "  ";
  std::string out;
  for (const PageName* p : c.pages) {
    // The 1 is the space before the number. A line no longer than the indent holds no page yet and
    // takes one whatever its length, so no line is left without a page. With three-character
    // numbers a line holds 18 pages: 7 + 3 + 17 * 4 = 78, and one more would make 82.
    if (line.size() + 1 + p->number.size() > kLineWidth && line.size() > kIndent.size()) {
      out += line + "\n";
      line = std::string(kIndent);
    }
    if (line.size() > kIndent.size()) line += ' ';
    line += p->number;
  }
  return out + line + "\n";
}

// A text of single-width characters broken into lines at spaces, each
// within the line width.
std::string Wrapped(std::string_view text) {
  std::string out;
  std::size_t line = 0;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    // A word longer than the line width gets a line of its own, unbroken; line > 0 keeps an empty
    // line from being put out before it.
    if (line > 0 && line + 1 + word.size() > kLineWidth) {
      out += '\n';
      line = 0;
    } else if (line > 0) {
      out += ' ';
      ++line;
    }
    out += word;
    line += word.size();
    // The last word has no space after it: the whole rest is dropped, which ends the loop.
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
  }
  return out + "\n";
}

// What the text format says first.
std::string Verdict(const Guess& g) {
  // Must come first: front() below needs a candidate.
  if (g.candidates.empty()) return "The file is empty: there is nothing to read.\n";
  if (g.ascii) return "ASCII: every page reads it the same\n";

  const Candidate& best = g.candidates.front();
  if (!g.fits) {
    return "No page fits well: the bytes read as text in none of them (the best scores " +
           ScoreText(best.score) + " of 100)\n";
  }
  std::string out = "Most likely code page " + std::string(best.pages.front()->number);
  if (best.pages.size() > 1) {
    std::vector<const PageName*> rest(best.pages.begin() + 1, best.pages.end());
    out += " (or " + Joined(rest, ", ") + ", which read it the same)";
  }
  return Wrapped(out);
}

std::string TextAnswer(const Guess& g, const std::optional<TextEncoding>& encoding) {
  // Applied to the samples alone, before the finished answer is encoded as a whole at the end.
  // Without an encoding both steps are skipped.
  const auto readable = [&](const std::string& s) {
    return encoding ? encoding->escape_missing(s) : s;
  };
  // UTF-8 is said first, with its line, and the pages' readings follow.
  std::string out = g.utf8 ? "UTF-8: the file is UTF-8 text, not in a single-byte page\n" +
                                 std::string(kIndent) + readable(g.utf8_sample) + "\n"
                           : Verdict(g);
  // Without candidates there is no table to head, so the first statement is the whole answer.
  if (g.candidates.empty()) return out;
  out += "\nScore  Pages, and a line of the file as they read it\n";
  for (std::size_t i = 0; i < g.candidates.size() && i < kShownCandidates; ++i) {
    const Candidate& c = g.candidates[i];
    out += PagesLines(c);
    out += std::string(kIndent) + readable(c.sample) + "\n";
  }
  if (g.candidates.size() > kShownCandidates) {
    out += '(';
    out += std::to_string(g.candidates.size() - kShownCandidates);
    out += " more below; --format=tsv lists every one)\n";
  }
  return encoding ? encoding->encode(out) : out;
}

// Fields are written unescaped. A candidate's sample has its tabs turned to spaces and its
// controls to U+FFFD, which keeps a row at three fields.
std::string TsvAnswer(const Guess& g) {
  std::string out = "codepage\tscore\tsample\n";
  if (g.utf8)
    out += std::string(kUtf8Name) + "\t" + ScoreText(kUtf8Score) + "\t" + g.utf8_sample + "\n";
  for (const Candidate& c : g.candidates) {
    out += Joined(c.pages, ",") + "\t" + ScoreText(c.score) + "\t" + c.sample + "\n";
  }
  return out;
}

std::string JsonAnswer(const Guess& g) {
  if (g.candidates.empty()) return "[]\n";
  std::string out = "[\n";
  // The comma after this record is unconditional: the return above for no candidates guarantees
  // that another record follows.
  if (g.utf8) {
    out += "  {\"codepage\": " + JsonString(kUtf8Name) + ", \"score\": " + ScoreText(kUtf8Score) +
           ", \"sample\": " + JsonString(g.utf8_sample) + "},\n";
  }
  for (std::size_t i = 0; i < g.candidates.size(); ++i) {
    const Candidate& c = g.candidates[i];
    out += "  {\"codepage\": " + JsonString(Joined(c.pages, ",")) +
           ", \"score\": " + ScoreText(c.score) + ", \"sample\": " + JsonString(c.sample) + "}";
    out += i + 1 < g.candidates.size() ? ",\n" : "\n";
  }
  return out + "]\n";
}

}  // namespace

// Counts the whole input before anything is written, so a read that fails midway leaves a
// complaint and no partial answer.
int RunGuess(const GuessRequest& request, QueryOutput& out) {
  ByteCounts counts;
  try {
    std::unique_ptr<ByteInput> file;
    ByteInput* in = request.standard_input;
    // The request's own stream is used only for "-" and stays the caller's; an input opened here
    // is owned by file and closed when the try block ends.
    if (request.file != kStandardInputName || in == nullptr) {
      file = OpenByteInput(request.file);
      in = file.get();
    }
    std::string piece(kPiece, '\0');
    for (;;) {
      const std::size_t n = in->ReadWaiting(piece.data(), piece.size());
      if (n == 0) break;
      // Only the n bytes just read are passed on, as the buffer is reused. Where a piece ends does
      // not matter: ByteCounts keeps the last bytes and a cut-off UTF-8 character between calls.
      counts.Add(std::string_view(piece.data(), n));
    }
  } catch (const std::runtime_error& e) {
    out.Complain(e.what());
    return 1;
  }
  const std::vector<PageReading> pages = ReadAllPages();
  const Guess g = GuessPages(counts, pages);
  std::string answer;
  switch (request.format) {
    case Format::kText:
      // Only the text format follows the request's code set; the other two go out as built.
      answer = TextAnswer(g, TextEncodingFor(Format::kText, request.codeset));
      break;
    case Format::kTsv:
      answer = TsvAnswer(g);
      break;
    case Format::kJson:
      answer = JsonAnswer(g);
      break;
  }
  // Flush runs only after a successful Write; a failure of either gives status 1.
  return out.Write(answer) && out.Flush() ? 0 : 1;
}

QueryResult RunGuess(const GuessRequest& request) {
  QueryResult r;
  GatheredOutput out(r);
  r.status = RunGuess(request, out);
  return r;
}

}  // namespace codavert
