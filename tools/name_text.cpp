// The text of a generated name table, as one string literal, and its writing.
#include "tools/name_text.h"

#include <cstdio>
#include <cstdlib>

namespace codavert {

namespace {

// The places and lengths the tables hold.
constexpr std::size_t kMaxPlace = 0xFFFF;
constexpr std::size_t kMaxLength = 0xFF;

// None of these characters needs an escape inside a string literal, so Add can put a piece between
// quotes as it is.
bool IsNameCharacter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
         ch == ' ' || ch == '-' || ch == '(' || ch == ')';
}

}  // namespace

std::string NameText::Add(const std::string& piece) {
  for (char ch : piece) {
    if (!IsNameCharacter(ch)) {
      std::fprintf(stderr, "unexpected character in name: %s\n", piece.c_str());
      std::exit(1);
    }
  }
  // Only the start of a piece has to fit 16 bits: one that starts at 65535 still passes, though it
  // ends beyond that.
  if (size_ > kMaxPlace || piece.size() > kMaxLength) {
    std::fprintf(stderr, "the names no longer fit the table at: %s\n", piece.c_str());
    std::exit(1);
  }
  const std::string place = std::to_string(size_) + ", " + std::to_string(piece.size());
  // The compiler joins adjacent literals, so size_ counts the characters alone, without the quotes
  // and spaces: after "AB" at "0, 2" the piece "C" gets "2, 1".
  line_ += (line_.empty() ? "\"" : " \"") + piece + "\"";
  size_ += piece.size();
  return place;
}

void NameText::EndEntry(char32_t code_point) {
  char comment[16];
  std::snprintf(comment, sizeof comment, "0x%04X", static_cast<unsigned>(code_point));
  lines_ += "    " + line_ + "  // " + comment + "\n";
  line_.clear();
}

std::string NameText::Definition(const char* name) const {
  // The closing empty literal keeps the definition valid C++ even when no entry was added.
  return std::string("const char ") + name + "[] =\n" + lines_ + "    \"\";\n";
}

bool WriteTable(const std::string& text, const char* path) {
  std::FILE* out = path != nullptr ? std::fopen(path, "wb") : stdout;
  if (out == nullptr) {
    std::perror(path);
    return false;
  }
  std::fputs(text.c_str(), out);
  if (out != stdout && std::fclose(out) != 0) {
    std::perror(path);
    return false;
  }
  return true;
}

}  // namespace codavert
