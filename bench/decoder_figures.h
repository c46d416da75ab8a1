// Figures of the input decoder on its own: how its time grows with the
// length of an endless control sequence, beside plain keys of the same size.
#pragma once

namespace codavert::bench {

// Prints the table of decoding times.
void PrintDecoderFigures();

}  // namespace codavert::bench
