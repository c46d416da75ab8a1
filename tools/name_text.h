// The text of a generated name table: every name one after another in one
// string literal, each entry of the table holding its place and length
// instead of a pointer, so that the loader has nothing to relocate in the
// table at the start of every run.
#pragma once

#include <cstddef>
#include <string>

namespace codavert {

class NameText {
 public:
  // Appends a piece of an entry's text and gives its place ("1234, 22", as
  // the table's initialiser writes it). Exits with a message on standard
  // error when the text no longer fits the table's 16-bit places and 8-bit
  // lengths, or when the piece holds a character a name never has.
  std::string Add(const std::string& piece);
  // Ends the line of the literal of one entry, the code point in a comment.
  void EndEntry(char32_t code_point);
  // The definition of the array of that name.
  std::string Definition(const char* name) const;

 private:
  std::string lines_;
  std::string line_;
  std::size_t size_ = 0;
};

// Writes a generated table's text to path, or to standard output when path
// is null; false, with the error on standard error, when that failed.
bool WriteTable(const std::string& text, const char* path);

}  // namespace codavert
