// The dump beside the hex dumps its readers use: --dump, xxd(1) and
// hexyl(1) on the same files, into /dev/null and into a pipe.
#pragma once

namespace codavert::bench {

// Prints the dump figures; CODAVERT_BENCH_BIG_MB sets the large file's size
// in megabytes (1024 by default; 0 leaves it out).
void PrintDumpFigures();

}  // namespace codavert::bench
