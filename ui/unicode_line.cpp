// The Unicode line.
#include "ui/unicode_line.h"

#include "codes/unicode.h"
#include "console/model/cp437.h"
#include "console/model/screen.h"

namespace codavert {

namespace {
constexpr std::string_view kGap = "  ";
constexpr std::string_view kCut = "...";
}  // namespace

std::string UnicodeLine(std::uint8_t code) {
  const std::string head = CodePointText(CodePoint(code)) + " " + static_cast<char>(code) + " ";
  std::string tail = std::string(kGap) + "UTF-8 " + Utf8Bytes(CodePoint(code)) + std::string(kGap) +
                     "octal " + OctalText(code);
  if (const std::string html = HtmlReference(code); !html.empty()) {
    tail += std::string(kGap) + html;
  }
  std::string name(GlyphName(code));
  const std::size_t room = kCols - head.size() - tail.size();
  if (name.size() > room) name = name.substr(0, room - kCut.size()) + std::string(kCut);
  return head + name + tail;
}

}  // namespace codavert
