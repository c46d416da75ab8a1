// --guess: the code pages a file's bytes are most likely in, best first,
// each with its score and a sample line of the file as it reads it, in the
// query's formats. The file is read in pieces and counted as it comes.
#pragma once

#include <string>

#include "console/base/file_streams.h"
#include "query/query.h"
#include "query/records.h"

namespace codavert {

struct GuessRequest {
  // The file; "-" is standard input.
  std::string file;
  Format format = Format::kText;
  // The code set of the text format's output (the locale's); "" for UTF-8.
  std::string codeset;
  // What "-" reads; standard input when none.
  ByteInput* standard_input = nullptr;
};

// How many candidates the text format shows; TSV and JSON have them all.
inline constexpr std::size_t kShownCandidates = 5;

// Answers the guess on out. Returns 0 when the file was read (whatever it
// holds), 1 when it could not be or the output failed.
int RunGuess(const GuessRequest& request, QueryOutput& out);

// The whole answer of a guess, gathered (for tests).
QueryResult RunGuess(const GuessRequest& request);

}  // namespace codavert
