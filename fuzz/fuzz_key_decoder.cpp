// Fuzz target: arbitrary terminal bytes through the input decoder, split at
// arbitrary points. The first input byte picks the terminal type and the
// codeset (UTF-8 or Latin-1); then each control byte gives the length of the
// next piece (low four bits) and what follows feeding it (high bits: a
// settling when nothing waits for one, a settling and a typed Enter and
// letter, a typed Enter, a cursor report expected). Every key that comes out
// is one character (not code 0) or code 0 and a scan code; every mouse event
// is on a cell; the pause counts from the last piece; nothing waits for a
// pause after a settling; an Enter and a letter typed after a settling come
// out as themselves; and an Enter, which no sequence or string can continue,
// comes out at once whatever came before it, so no broken sequence or
// unended string swallows the bytes that follow it.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/terminal/key_decoder.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/key_strings.h"

namespace {

// Stops the run: a finding.
[[noreturn]] void Fail(const char* what) {
  codavert::fuzz::Fail("key decoder", what);
}

// Terminal types whose terminfo entries add their own sequences, and the
// codesets whose 8-bit introducers differ.
constexpr std::string_view kTerms[] = {"", "xterm-256color", "linux", "vt220", "screen"};
constexpr const char* kCodesets[] = {"UTF-8", "ISO-8859-1"};

using Clock = codavert::KeyDecoder::Clock;
constexpr std::chrono::milliseconds kPause(40);

// Checks one key text.
void CheckKey(const std::string& key) {
  if (key.empty()) Fail("empty key text");
  if (key.size() > 2) Fail("key text longer than two characters");
  if (key.size() == 1 && key[0] == '\0') Fail("code 0 without a scan code");
  if (key.size() == 2 && (key[0] != '\0' || key[1] == '\0')) {
    Fail("two-character key that is not code 0 and a scan code");
  }
}

// Takes every event the buffered bytes hold, the replies first, checking
// each; returns the texts of the last two keys (the last one second).
std::array<std::optional<std::string>, 2> Drain(codavert::KeyDecoder& keys) {
  while (const auto report = keys.TakeCursorReport()) {
    if (report->row < 1 || report->col < 1) Fail("cursor report off the screen");
  }
  while (keys.TakeTerminalReply()) {
  }
  std::array<std::optional<std::string>, 2> last;
  // Each event uses at least one byte, and the pieces are short: a decoder
  // that keeps producing events has looped.
  for (int n = 0; n < 100000; ++n) {
    const auto event = keys.Next();
    if (!event) return last;
    if (const auto* key = std::get_if<codavert::KeyEvent>(&*event)) {
      CheckKey(key->text);
      last = {last[1], key->text};
    } else if (const auto* mouse = std::get_if<codavert::MouseEvent>(&*event)) {
      if (mouse->row < 1 || mouse->col < 1) Fail("mouse event off the screen");
    }
  }
  Fail("endless events");
}

// Settles the buffered bytes, then checks that an Enter (which ends a
// string begun) and a letter typed then come out.
void SettleAndType(codavert::KeyDecoder& keys, Clock::time_point now) {
  keys.Settle();
  Drain(keys);
  if (keys.SettleTime()) Fail("still waiting for a pause after settling");
  keys.Feed("\rq", now);
  const auto typed = Drain(keys);
  if (typed[0] != "\r" || typed[1] != "q") Fail("an Enter and a letter after settling were lost");
  if (keys.SettleTime() || keys.Next()) Fail("an event out of nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Each entry is read once, not on every input.
  static const auto kKeyStrings = [] {
    std::array<codavert::KeyStrings, std::size(kTerms)> all;
    for (std::size_t i = 0; i < all.size(); ++i) {
      all[i] = codavert::testing::KeyStringsOf(kTerms[i]);
    }
    return all;
  }();
  codavert::KeyDecoder keys(kKeyStrings[data[0] % std::size(kTerms)],
                            kCodesets[(data[0] / std::size(kTerms)) % std::size(kCodesets)],
                            kPause);
  Clock::time_point now{};
  std::string fed;  // every byte fed so far
  std::size_t at = 1;
  while (at < size) {
    const std::uint8_t control = data[at++];
    const std::size_t length = std::min<std::size_t>(control & 0x0f, size - at);
    const std::string_view piece(reinterpret_cast<const char*>(data) + at, length);
    if ((control & 0x80) != 0) keys.ExpectCursorReport(true);
    now += std::chrono::milliseconds(control & 0x0f);
    keys.Feed(piece, now);
    fed += piece;
    at += length;
    Drain(keys);
    const auto settle = keys.SettleTime();
    // A lone ESC waits the pause, a sequence or character begun the longer
    // sequence pause; either counts from the last piece.
    if (settle && !piece.empty() && *settle != now + kPause &&
        *settle != now + std::max<std::chrono::milliseconds>(kPause, codavert::kSequencePause)) {
      Fail("the pause does not count from the last piece");
    }
    // Once the events are taken, the decoder waits only on an unfinished
    // sequence; with none, settling has nothing to settle.
    if ((control & 0x10) != 0 && !settle) {
      keys.Settle();
      if (keys.Next()) Fail("settling made an event though nothing waited");
    }
    if ((control & 0x20) != 0) SettleAndType(keys, now);
    // An old-style mouse report takes the next three bytes whatever they
    // are, with the 7-bit CSI or the 8-bit one.
    const bool x10 =
        fed.find("\x1b[M") != std::string::npos || fed.find("\x9bM") != std::string::npos;
    if ((control & 0x40) != 0 && !x10) {
      keys.Feed("\r", now);
      fed += '\r';
      if (Drain(keys)[1] != "\r") Fail("an Enter after unfinished input did not come out");
    }
  }
  SettleAndType(keys, now);
  return 0;
}
