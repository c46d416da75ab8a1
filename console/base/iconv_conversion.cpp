// The iconv conversion and a single byte converted through it.
#include "console/base/iconv_conversion.h"

#include <stdexcept>

namespace codavert {

Iconv::Iconv(const std::string& to, const std::string& from)
    : cd_(iconv_open(to.c_str(), from.c_str())) {
  // iconv_open reports failure as -1, not null. Throwing here leaves the object unconstructed, so
  // the destructor never passes that value to iconv_close.
  if (cd_ == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error("no conversion from " + from + " to " + to);
  }
}

Iconv::~Iconv() {
  iconv_close(cd_);
}

std::optional<std::string> ConvertByte(const Iconv& cd, std::uint8_t byte) {
  char in = static_cast<char>(byte);
  char out[8];
  char* inp = &in;
  char* outp = out;
  std::size_t inleft = 1, outleft = sizeof out;
  // Null buffers put the descriptor back in its initial state, so a shift left by an earlier byte
  // cannot affect this one.
  iconv(cd.handle(), nullptr, nullptr, nullptr, nullptr);
  // An untouched outleft means the byte was accepted but produced nothing.
  if (iconv(cd.handle(), &inp, &inleft, &outp, &outleft) == static_cast<std::size_t>(-1) ||
      outleft == sizeof out) {
    return std::nullopt;
  }
  return std::string(out, sizeof out - outleft);
}

}  // namespace codavert
