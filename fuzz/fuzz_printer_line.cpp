// Fuzz target: random sequences of printer operations (text, line, tab,
// spaces) through the printer's line discipline. The print column stays
// 1..80; the bytes sent form lines of at most 80 printable characters, each
// ended by CR LF; and the column always matches the printable characters
// sent since the last line end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/printer_line.h"
#include "fuzz/fuzz_support.h"

namespace {

// Stops the run: a finding.
[[noreturn]] void Fail(const char* what) {
  codavert::fuzz::Fail("printer line", what);
}

// Follows the bytes sent, line by line.
struct LineCheck {
  int printable = 0;  // printable characters on the unfinished line
  bool after_cr = false;

  // Takes the bytes of one operation.
  void Take(std::string_view bytes) {
    for (char ch : bytes) {
      if (after_cr) {
        if (ch != '\n') Fail("carriage return without a line feed");
        after_cr = false;
        printable = 0;
        continue;
      }
      if (ch == '\r') {
        after_cr = true;
      } else if (ch == '\n') {
        Fail("line feed without a carriage return");
      } else if (static_cast<unsigned char>(ch) >= 32 && ++printable > codavert::kPrinterWidth) {
        Fail("a line of more than 80 printable characters");
      }
    }
    if (after_cr) Fail("an operation ended between CR and LF");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  codavert::PrinterLineState line;
  LineCheck check;
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t op = data[at++];
    const int arg = op >> 2;  // 0..63
    std::string out;
    switch (op & 3) {
      case 0:
      case 1: {
        // A text of arg bytes, with CR and LF (which the program never sends
        // inside a text) turned into form feeds.
        const std::size_t length =
            std::min<std::size_t>(static_cast<std::size_t>(arg) * 3, size - at);
        std::string text(reinterpret_cast<const char*>(data) + at, length);
        at += length;
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, '\f');
        out = (op & 3) == 0 ? line.Text(text) : line.Line(text);
        break;
      }
      case 2:
        out = line.Tab(arg * 2 - 20);  // -20..106: past both ends of the line
        break;
      default:
        out = line.Spaces(arg * 3 - 10);  // -10..179
        break;
    }
    check.Take(out);
    if (line.column() < 1 || line.column() > codavert::kPrinterWidth) Fail("column outside 1..80");
    if (line.column() != check.printable + 1) Fail("column differs from the characters sent");
  }
  check.Take(line.Line(""));
  if (check.printable != 0) Fail("the last line did not end with CR LF");
  return 0;
}
