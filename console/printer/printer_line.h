// The printer's line discipline: an 80-column line that ends by itself after
// its 80th printable character, texts that do not fit start a new line, and
// tabs that end the line when the print column is already past them.
#pragma once

#include <string>
#include <string_view>

namespace codavert {

inline constexpr int kPrinterWidth = 80;

// Print column bookkeeping; each call returns the bytes to send.
class PrinterLineState {
 public:
  // Bytes for a text sent without a line end.
  std::string Text(std::string_view text);
  // Bytes for a text followed by a line end.
  std::string Line(std::string_view text);
  // Bytes that bring the print column to n (ending the line first when past).
  std::string Tab(int n);
  // Bytes for n spaces.
  std::string Spaces(int n);
  // The current print column, 1..80.
  int column() const { return column_; }
  // Back to column 1 (a new printout).
  void Reset() { column_ = 1; }

 private:
  void Put(std::string& out, char ch);
  void End(std::string& out);
  int column_ = 1;
};

}  // namespace codavert
