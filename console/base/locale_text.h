// Text in the locale's code set: what the command line and standard input
// bring is turned into UTF-8, and what a person reads goes out in the code
// set again, with glibc's iconv.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/base/file_streams.h"
#include "console/base/iconv_conversion.h"

namespace codavert {

// True when a codeset name (as nl_langinfo gives it) is UTF-8, whatever its
// case and dashes ("UTF-8", "utf8").
bool IsUtf8Codeset(std::string_view codeset);

// Whether a query's text in the code set is read and written as UTF-8
// unchanged: UTF-8 itself, and also the plain ASCII of the C and POSIX
// locales (and no name at all), where UTF-8 is taken as Python takes it
// there. The terminal's screen is drawn as UTF-8 only for UTF-8 itself
// (IsUtf8Codeset).
bool CodesetIsUtf8OrAscii(std::string_view codeset);

// Text in a code set as UTF-8; a byte that is no character of the set is
// kept as it is (and then reads as no character).
std::string Utf8FromCodeset(std::string_view text, const std::string& codeset);

// UTF-8 text turned into a code set as it is written. A character that the
// set lacks goes out as its escape, \uXXXX (\UXXXXXXXX past U+FFFF), and a
// byte that starts no UTF-8 character as \xHH, so nothing of another set
// reaches the reader.
class CodesetWriter {
 public:
  explicit CodesetWriter(const std::string& codeset);
  std::string Convert(std::string_view utf8);
  // The UTF-8 text with the characters the set lacks already written as
  // their escapes, so that it can be measured and laid out before Convert.
  std::string EscapeMissing(std::string_view utf8);

 private:
  std::unique_ptr<Iconv> iconv_;  // none: UTF-8 unchanged
};

// The bytes of another input (standard input) in a code set, read as UTF-8;
// raw must outlive it.
class CodesetInput final : public ByteInput {
 public:
  CodesetInput(ByteInput& raw, const std::string& codeset);
  std::size_t ReadWaiting(char* buf, std::size_t size) override;

 private:
  ByteInput& raw_;
  std::unique_ptr<Iconv> iconv_;  // none: UTF-8 unchanged
  // Read and not yet converted (a character cut off at a piece's end), and
  // converted and not yet handed out.
  std::string pending_;
  std::string ready_;
  bool at_end_ = false;
};

}  // namespace codavert
