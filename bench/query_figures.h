// The one-shot query beside the tools a hex-dump reader has: a single
// lookup beside ascii(1), and a text and files of bytes beside xxd(1) and
// hexyl(1) on the same input.
#pragma once

namespace codavert::bench {

// Prints the query figures; CODAVERT_BENCH_BIG_MB sets the large file's
// size in megabytes (1024 by default; 0 leaves it out).
void PrintQueryFigures();

}  // namespace codavert::bench
