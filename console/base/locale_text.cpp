// Conversions between the locale's code set and UTF-8 through iconv.
#include "console/base/locale_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/base/utf8.h"

namespace codavert {

namespace {

constexpr std::string_view kUtf8 = "UTF-8";

// The code set's name without case, hyphens and underscores.
std::string Plain(std::string_view codeset) {
  std::string plain;
  for (char ch : codeset) {
    if (ch != '-' && ch != '_')
      plain += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return plain;
}

// Runs iconv over in, appending to out; stops at the end, at a byte it
// cannot convert (EILSEQ) or at a character cut off at the end (EINVAL),
// and returns how many bytes of in it took and the errno it stopped on (0
// when it took them all).
std::pair<std::size_t, int> Run(const Iconv& cd, std::string_view in, std::string& out) {
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  char buf[4096];
  while (left > 0) {
    char* dst = buf;
    std::size_t room = sizeof buf;
    const std::size_t r = iconv(cd.handle(), &src, &left, &dst, &room);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      return {in.size() - left, errno};
    }
  }
  return {in.size(), 0};
}

}  // namespace

bool IsUtf8Codeset(std::string_view codeset) {
  return Plain(codeset) == "utf8";
}

bool CodesetIsUtf8OrAscii(std::string_view codeset) {
  const std::string plain = Plain(codeset);
  return IsUtf8Codeset(codeset) || plain == "ansix3.41968" || plain == "ascii" || plain.empty();
}

std::string Utf8FromCodeset(std::string_view text, const std::string& codeset) {
  if (CodesetIsUtf8OrAscii(codeset)) return std::string(text);
  const Iconv cd(std::string(kUtf8), codeset);
  std::string out;
  while (!text.empty()) {
    const auto [taken, error] = Run(cd, text, out);
    text.remove_prefix(taken);
    if (error == 0) break;
    // Not a character of the set: kept as it is.
    out += text.front();
    text.remove_prefix(1);
  }
  return out;
}

CodesetWriter::CodesetWriter(const std::string& codeset) {
  if (!CodesetIsUtf8OrAscii(codeset)) iconv_ = std::make_unique<Iconv>(codeset, std::string(kUtf8));
}

namespace {

// The escape of the character at the start of UTF-8 text, and how many
// bytes it stands for: \uXXXX (\UXXXXXXXX past U+FFFF) for a character,
// \xHH for a byte that is not part of one (each byte of a malformed or
// cut-off sequence gets its own, as Python's backslashreplace writes them).
std::pair<std::string, std::size_t> EscapeOf(std::string_view utf8) {
  const Utf8Char ch = DecodeUtf8(utf8);
  char escape[16];
  if (ch.kind != Utf8Char::Kind::kCharacter) {
    std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(utf8.front()));
    return {escape, 1};
  }
  std::snprintf(escape, sizeof escape, ch.cp > 0xFFFF ? "\\U%08X" : "\\u%04X",
                static_cast<unsigned>(ch.cp));
  return {escape, ch.length};
}

}  // namespace

std::string CodesetWriter::Convert(std::string_view utf8) {
  if (!iconv_) return std::string(utf8);
  std::string out;
  while (!utf8.empty()) {
    const auto [taken, error] = Run(*iconv_, utf8, out);
    utf8.remove_prefix(taken);
    if (error == 0) break;
    const auto [escape, length] = EscapeOf(utf8);
    out += escape;
    utf8.remove_prefix(length);
  }
  return out;
}

std::string CodesetWriter::EscapeMissing(std::string_view utf8) {
  if (!iconv_) return std::string(utf8);
  std::string out;
  std::string converted;
  while (!utf8.empty()) {
    const Utf8Char ch = DecodeUtf8(utf8);
    const std::string_view bytes = utf8.substr(0, ch.length);
    converted.clear();
    if (ch.kind == Utf8Char::Kind::kCharacter &&
        (ch.cp < 0x80 || Run(*iconv_, bytes, converted).second == 0)) {
      out += bytes;
      utf8.remove_prefix(ch.length);
    } else {
      const auto [escape, length] = EscapeOf(utf8);
      out += escape;
      utf8.remove_prefix(length);
    }
  }
  return out;
}

CodesetInput::CodesetInput(ByteInput& raw, const std::string& codeset) : raw_(raw) {
  if (!CodesetIsUtf8OrAscii(codeset)) iconv_ = std::make_unique<Iconv>(std::string(kUtf8), codeset);
}

std::size_t CodesetInput::ReadWaiting(char* buf, std::size_t size) {
  if (!iconv_) return raw_.ReadWaiting(buf, size);
  while (ready_.empty() && !at_end_) {
    char piece[65536];
    const std::size_t n = raw_.ReadWaiting(piece, sizeof piece);
    if (n == 0) {
      at_end_ = true;
      ready_ += pending_;  // a character cut off by the end: its bytes as they are
      pending_.clear();
      break;
    }
    pending_.append(piece, n);
    std::string_view rest = pending_;
    for (;;) {
      const auto [taken, error] = Run(*iconv_, rest, ready_);
      rest.remove_prefix(taken);
      if (error != EILSEQ) break;
      ready_ += rest.front();
      rest.remove_prefix(1);
    }
    pending_ = std::string(rest);
  }
  const std::size_t n = std::min(size, ready_.size());
  std::memcpy(buf, ready_.data(), n);
  ready_.erase(0, n);
  return n;
}

}  // namespace codavert
