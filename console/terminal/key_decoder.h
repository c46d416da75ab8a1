// The key decoder: turns the bytes a terminal sends into the program's key
// texts (one character, or code 0 and a PC scan code), with the key strings
// of the terminal's terminfo entry and common built-in sequences.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/terminal/terminfo.h"

namespace codavert {

class KeyDecoder {
 public:
  // A decoder for a terminal with the given key strings (from its terminfo
  // entry), with the built-in xterm, VT220 and Linux-console sequences as
  // fallback. Characters arrive
  // in the given codeset: UTF-8, or a single-byte set such as ISO-8859-1
  // (iconv's names); a character outside code page 437 is dropped.
  explicit KeyDecoder(const KeyStrings& keys, std::string_view codeset = "UTF-8");
  ~KeyDecoder();
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  // Appends bytes read from the terminal.
  void Feed(std::string_view bytes);
  // The next complete key, if the buffered bytes hold one.
  std::optional<std::string> Next();
  // True when the buffered bytes may still be the start of a longer
  // sequence (a lone ESC); the caller waits briefly, then calls Timeout.
  bool Pending() const;
  // No more bytes came: a lone ESC becomes the Esc key, an incomplete
  // sequence is dropped.
  void Timeout();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace codavert
