// What the tokens of terminal input mean as the keys of a PC keyboard: the
// program's key texts (one character, or code 0 and a PC scan code) of the
// xterm, VT220 and Linux-console sequences, of the keyboard protocol's
// CSI u reports, of Alt with a key and of the terminal's own key strings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/model/code_pages.h"
#include "console/terminal/input_grammar.h"
#include "console/terminal/terminfo.h"

namespace codavert {

// The PC code of a typed character (its code in the chosen PC page),
// nullopt when the page has none. Every character typed, in the locale's
// codeset or in a CSI u report, goes through here.
std::optional<std::uint8_t> CodeOfCharacter(char32_t cp, const PcPage& page);

class PcKeys {
 public:
  // The keys of a terminal with the given key strings (from its terminfo
  // entry): its own sequences, and the byte its Backspace key sends.
  explicit PcKeys(const KeyStrings& keys);

  // Typed characters are their codes in page from now on (page 437 until
  // then); the page outlives the keys.
  void UseCodePage(const PcPage& page) { page_ = &page; }

  // The terminal's own key sequences, for the grammar to take whole.
  const LiteralSequences& literals() const { return literals_; }

  // The key text of a token; nullopt where the PC has no such key.
  std::optional<std::string> KeyOf(const CharToken& token) const;
  std::optional<std::string> KeyOf(const EscapeToken& token) const;
  std::optional<std::string> KeyOf(const SequenceToken& token) const;

  // Whether a token's key is a character typed or pasted as itself, not a
  // key: a character above ASCII, in the locale's codeset or in a CSI u
  // report. Its code may still be a control key's (♪ is code 13, as Enter
  // is), so only this tells the two apart.
  static bool TypesCharacter(const CharToken& token) { return token.cp >= 0x80; }
  static bool TypesCharacter(const SequenceToken& token);

 private:
  LiteralSequences literals_;
  char backspace_ = '\x7f';  // the byte the Backspace key sends
  const PcPage* page_ = &PcPage::Default();
};

}  // namespace codavert
