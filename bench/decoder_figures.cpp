// Decoding time of ESC [ followed by many parameter bytes that never end,
// read in pieces of 256 bytes and of 16 (a slow line), against the yardstick
// of as many bytes of plain letters, each of them a key.
#include "bench/decoder_figures.h"

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/terminal/key_decoder.h"
#include "tests/support/key_strings.h"

namespace codavert::bench {

namespace {

// Milliseconds to decode bytes fed in reads of read_size, with the events
// taken after every read; the events counted into events.
double DecodeMs(std::string_view bytes, std::size_t read_size, std::size_t& events) {
  KeyDecoder d(testing::KeyStringsOf("xterm-256color"), "UTF-8", std::chrono::milliseconds(40));
  events = 0;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t at = 0; at < bytes.size(); at += read_size) {
    d.Feed(bytes.substr(at, read_size), std::chrono::steady_clock::now());
    while (d.Next()) ++events;
    (void)d.SettleTime();
  }
  d.Settle();
  while (d.Next()) ++events;
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

}  // namespace

void PrintDecoderFigures() {
  std::printf("The input decoder: an endless control sequence (ESC [ 1;1;...) beside letters\n\n");
  std::printf("  %-6s %-8s %14s %12s %14s %12s\n", "KB", "reads of", "endless, ms", "ms per KB",
              "letters, ms", "ms per KB");
  for (const std::size_t read_size : {256, 16}) {
    for (const int kb : {25, 50, 100, 200, 400}) {
      const std::size_t size = static_cast<std::size_t>(kb) * 1024;
      std::string endless = "\x1b[";
      while (endless.size() < size) endless += "1;";
      const std::string letters(size, 'a');
      std::size_t endless_events = 0, letter_events = 0;
      const double endless_ms = DecodeMs(endless, read_size, endless_events);
      const double letters_ms = DecodeMs(letters, read_size, letter_events);
      std::printf("  %-6d %-8zu %14.2f %12.4f %14.2f %12.4f%s\n", kb, read_size, endless_ms,
                  endless_ms / kb, letters_ms, letters_ms / kb,
                  endless_events == 0 ? "" : "  (keys came out!)");
    }
  }
  std::printf("\n");
}

}  // namespace codavert::bench
