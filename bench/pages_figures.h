// Across code pages: --guess beside the uchardet program on the corpus of
// the guess tests (the share of files each puts right), and the cost of
// --pages=all and of --guess beside a single lookup and uchardet.
#pragma once

namespace codavert::bench {

// Prints the figures; the uchardet rows say "not installed" without it.
void PrintPagesFigures();

}  // namespace codavert::bench
