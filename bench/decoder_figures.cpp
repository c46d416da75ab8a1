// Decoding time of ESC [ followed by many parameter bytes that never end,
// read as the terminal console reads them (256 bytes at a time), against the
// yardstick of as many bytes of plain letters, each of them a key.
#include "bench/decoder_figures.h"

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/terminal/key_decoder.h"
#include "console/terminal/terminfo.h"

namespace codavert::bench {

namespace {

// The bytes of one read of the terminal console.
constexpr std::size_t kReadSize = 256;

// Milliseconds to decode bytes fed in reads of kReadSize, with the events
// taken after every read; the events counted into events.
double DecodeMs(std::string_view bytes, std::size_t& events) {
  KeyDecoder d(LoadKeyStrings("xterm-256color"));
  events = 0;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t at = 0; at < bytes.size(); at += kReadSize) {
    d.Feed(bytes.substr(at, kReadSize));
    while (d.Next()) ++events;
    (void)d.Pending();
  }
  d.Timeout();
  while (d.Next()) ++events;
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

}  // namespace

void PrintDecoderFigures() {
  std::printf("The input decoder: an endless control sequence, read %zu bytes at a time\n\n",
              kReadSize);
  std::printf("  %-10s %16s %12s %16s %12s\n", "KB", "ESC [ 1;1;..., ms", "ms per KB",
              "letters, ms", "ms per KB");
  for (const int kb : {25, 50, 100, 200, 400}) {
    const std::size_t size = static_cast<std::size_t>(kb) * 1024;
    std::string endless = "\x1b[";
    while (endless.size() < size) endless += "1;";
    const std::string letters(size, 'a');
    std::size_t endless_events = 0, letter_events = 0;
    const double endless_ms = DecodeMs(endless, endless_events);
    const double letters_ms = DecodeMs(letters, letter_events);
    std::printf("  %-10d %16.2f %12.4f %16.2f %12.4f%s\n", kb, endless_ms, endless_ms / kb,
                letters_ms, letters_ms / kb, endless_events == 0 ? "" : "  (keys came out!)");
  }
  std::printf("\n");
}

}  // namespace codavert::bench
