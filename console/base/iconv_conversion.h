// One conversion of glibc's iconv between two character sets, closed with
// the object: for the locale's text and for the tables of the code pages.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>

namespace codavert {

// One iconv conversion, closed with the object.
class Iconv {
 public:
  // Throws std::runtime_error when iconv knows no such conversion.
  Iconv(const std::string& to, const std::string& from);
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  ~Iconv();
  iconv_t handle() const { return cd_; }

 private:
  iconv_t cd_;
};

// The bytes one byte of a single-byte set converts to, from the initial
// state; none when it converts to nothing or is no character of the set.
std::optional<std::string> ConvertByte(const Iconv& cd, std::uint8_t byte);

}  // namespace codavert
