// Printer line discipline.
#include "console/printer/printer_line.h"

#include <algorithm>

namespace codavert {

// Every public call builds its bytes through Put and End, which advance column_ as they append, so
// results must be sent in call order.
void PrinterLineState::End(std::string& out) {
  out += "\r\n";
  column_ = 1;
}

void PrinterLineState::Put(std::string& out, char ch) {
  out += ch;
  if (static_cast<unsigned char>(ch) < 32) return;  // control codes take no column
  if (++column_ > kPrinterWidth) End(out);
}

std::string PrinterLineState::Text(std::string_view text) {
  std::string out;
  auto printable = std::count_if(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 32; });
  // At column 71 ten cells remain: ten printable characters stay, eleven start a new line.
  if (column_ != 1 && printable > kPrinterWidth - column_ + 1) End(out);
  for (char ch : text) Put(out, ch);
  return out;
}

std::string PrinterLineState::Line(std::string_view text) {
  std::string out = Text(text);
  End(out);
  return out;
}

std::string PrinterLineState::Tab(int n) {
  std::string out;
  // The upper clamp lets the padding loop finish: column_ wraps to 1 after 80, so it could never
  // reach 81.
  n = std::clamp(n, 1, kPrinterWidth);
  if (column_ > n) End(out);
  while (column_ < n) Put(out, ' ');
  return out;
}

std::string PrinterLineState::Spaces(int n) {
  return Text(std::string(std::max(n, 0), ' '));
}

}  // namespace codavert
