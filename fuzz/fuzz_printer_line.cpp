// Fuzz target: random sequences of printer operations (text, line, tab,
// spaces) through the printer's line discipline. The print column stays
// 1..80; the bytes sent form lines of at most 80 printable characters, each
// ended by CR LF; the column always matches the printable characters sent
// since the last line end; line ends are all the discipline adds to a text
// or to spaces, and the printable characters of a text that fits on one
// line all land on one line; a tab ends at its column.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/printer/printer_line.h"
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

// The bytes without their CR LF pairs.
std::string WithoutLineEnds(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes.substr(i, 2) == "\r\n") {
      ++i;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

// Printable characters (code 32 and above) in text.
int Printable(std::string_view text) {
  return static_cast<int>(std::count_if(
      text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 32; }));
}

// Checks what the discipline made of a text sent with or without a line end.
void CheckText(std::string_view text, std::string_view out, bool line) {
  if (line) {
    if (out.size() < 2 || out.substr(out.size() - 2) != "\r\n") Fail("a line without its end");
    out.remove_suffix(2);
  }
  if (WithoutLineEnds(out) != text) Fail("a text changed by more than line ends");
  if (Printable(text) <= codavert::kPrinterWidth) {
    // Its printable characters all land on one line.
    auto printable = [](char c) { return static_cast<unsigned char>(c) >= 32; };
    const auto first = std::find_if(out.begin(), out.end(), printable);
    const auto last = std::find_if(out.rbegin(), out.rend(), printable).base();
    if (first < last && std::string_view(first, last).find("\r\n") != std::string_view::npos) {
      Fail("a text that fits on a line was broken");
    }
  }
}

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
        CheckText(text, out, (op & 3) == 1);
        break;
      }
      case 2: {
        const int column = arg * 2 - 20;  // -20..106: past both ends of the line
        out = line.Tab(column);
        if (WithoutLineEnds(out).find_first_not_of(' ') != std::string::npos) {
          Fail("a tab sent more than spaces");
        }
        if (line.column() != std::clamp(column, 1, codavert::kPrinterWidth)) {
          Fail("a tab ended away from its column");
        }
        break;
      }
      default: {
        const int count = arg * 3 - 10;  // -10..179
        out = line.Spaces(count);
        if (WithoutLineEnds(out) !=
            std::string(static_cast<std::size_t>(std::max(count, 0)), ' ')) {
          Fail("spaces changed by more than line ends");
        }
        break;
      }
    }
    check.Take(out);
    if (line.column() < 1 || line.column() > codavert::kPrinterWidth) Fail("column outside 1..80");
    if (line.column() != check.printable + 1) Fail("column differs from the characters sent");
  }
  check.Take(line.Line(""));
  if (check.printable != 0) Fail("the last line did not end with CR LF");
  return 0;
}
