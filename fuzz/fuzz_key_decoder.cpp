// Fuzz target: arbitrary terminal bytes through the key decoder, split at
// arbitrary points. The first input byte picks the terminal type; then each
// control byte gives the length of the next piece (low four bits) and what
// follows feeding it (high bits: a timeout when nothing is pending, a timeout
// and a typed letter, a typed Enter). Every key that comes out is one
// character (not code 0) or code 0 and a scan code; nothing waits after a
// timeout; a letter typed after a timeout always comes out as itself; and an
// Enter, which no sequence can continue, comes out at once whatever came
// before it, so no broken sequence swallows the bytes that follow it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "console/terminal/key_decoder.h"
#include "fuzz/fuzz_support.h"

namespace {

// Stops the run: a finding.
[[noreturn]] void Fail(const char* what) {
  codavert::fuzz::Fail("key decoder", what);
}

// Terminal types whose terminfo entries add their own sequences.
constexpr std::string_view kTerms[] = {"", "xterm-256color", "linux", "vt220", "screen"};

// Takes every key the buffered bytes hold, checking each key text; returns
// the last one.
std::optional<std::string> Drain(codavert::KeyDecoder& keys) {
  std::optional<std::string> last;
  // Each key uses at least one byte, and the pieces are short: a decoder
  // that keeps producing keys has looped.
  for (int n = 0; n < 100000; ++n) {
    const auto key = keys.Next();
    if (!key) return last;
    if (key->empty()) Fail("empty key text");
    if (key->size() > 2) Fail("key text longer than two characters");
    if (key->size() == 1 && (*key)[0] == '\0') Fail("code 0 without a scan code");
    if (key->size() == 2 && ((*key)[0] != '\0' || (*key)[1] == '\0')) {
      Fail("two-character key that is not code 0 and a scan code");
    }
    last = key;
  }
  Fail("endless keys");
}

// Settles the buffered bytes, then checks that a typed letter comes out.
void SettleAndType(codavert::KeyDecoder& keys) {
  keys.Timeout();
  Drain(keys);
  if (keys.Pending()) Fail("still pending after a timeout");
  keys.Feed("q");
  const auto key = keys.Next();
  if (!key || *key != "q") Fail("a letter after a timeout was lost");
  if (keys.Next()) Fail("a key out of nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Each entry is read once, not on every input.
  static const auto kKeyStrings = [] {
    std::array<codavert::KeyStrings, std::size(kTerms)> all;
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = codavert::LoadKeyStrings(kTerms[i]);
    return all;
  }();
  codavert::KeyDecoder keys(kKeyStrings[data[0] % std::size(kTerms)]);
  std::string fed;  // every byte fed so far
  std::size_t at = 1;
  while (at < size) {
    const std::uint8_t control = data[at++];
    const std::size_t length = std::min<std::size_t>(control & 0x0f, size - at);
    const std::string_view piece(reinterpret_cast<const char*>(data) + at, length);
    keys.Feed(piece);
    fed += piece;
    at += length;
    Drain(keys);
    // Once the keys are taken, the decoder waits only on an unfinished
    // sequence; with none, a timeout has nothing to settle.
    if ((control & 0x10) != 0 && !keys.Pending()) {
      keys.Timeout();
      if (keys.Next()) Fail("a timeout made a key though nothing was pending");
    }
    if ((control & 0x20) != 0) SettleAndType(keys);
    // An old-style mouse report takes the next three bytes whatever they are.
    if ((control & 0x40) != 0 && fed.find("\x1b[M") == std::string::npos) {
      keys.Feed("\r");
      fed += '\r';
      if (Drain(keys) != "\r") Fail("an Enter after unfinished input did not come out");
    }
  }
  SettleAndType(keys);
  return 0;
}
