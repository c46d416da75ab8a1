// Writes the value file ascii.val: one record of seven quoted fields for each
// code 0..255, each view in its form (codes/view_format.h). The EBCDIC view
// comes from glibc's iconv (IBM437 to IBM037), converted as the program
// converts any other pair of pages; codes without an EBCDIC counterpart or
// without a mnemonic get texts of the column's width that no search can build.
//
// usage: make_ascii_val [OUTPUT]   (standard output without OUTPUT)
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "codes/control_names.h"
#include "codes/view_format.h"
#include "console/model/code_pages.h"

namespace {

std::string Hex2(unsigned v) {
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", v);
  return buf;
}

// The key of the control-key view: Ctrl combinations for the control codes,
// the key itself for the printable ASCII codes, Alt and the keypad digits
// above 127.
std::string ControlKey(int code) {
  if (code < 32) return std::string("^") + static_cast<char>('@' + code);
  if (code == 32) return "Space";
  if (code == 127) return "^?";
  // A quote cannot stand inside a quoted field: name its key instead.
  if (code == '"') return "Sh+'";
  if (code < 127) return std::string(1, static_cast<char>(code));
  return "Alt" + std::to_string(code);
}

// The control-key view: a key of one or two characters in the view's form,
// a longer name from the view's first column.
std::string ControlKeyView(int code) {
  std::string key = ControlKey(code);
  if (key.size() <= 2) return codavert::FormatView(codavert::View::kControl, key);
  key.resize(static_cast<std::size_t>(codavert::FormatOf(codavert::View::kControl).width), ' ');
  return key;
}

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  codavert::EbcdicCodes ebcdic_codes;
  try {
    ebcdic_codes =
        codavert::EbcdicCodesOf(codavert::PcPage::Default(), codavert::kDefaultEbcdicPage);
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "make_ascii_val: %s\n", e.what());
    return 1;
  }
  std::FILE* out = argc > 1 ? std::fopen(argv[1], "wb") : stdout;
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  using codavert::FormatView;
  using codavert::View;
  for (int code = 0; code < 256; ++code) {
    std::string bits;
    for (int bit = 7; bit >= 0; --bit) bits += ((code >> bit) & 1) ? '1' : '0';
    const auto& e = ebcdic_codes[static_cast<std::size_t>(code)];
    // The character field is not read back; it is there for people reading
    // the file, blank where the character would upset the field rules.
    std::string chr;
    if ((code > 32 && code < 127 && code != '"') || code >= 128) chr = static_cast<char>(code);
    std::string mnemonic;
    if (code < 32) {
      mnemonic = codavert::kControlNames[static_cast<std::size_t>(code)];
    } else if (code == 32) {
      mnemonic = "SP";
    } else if (code == 127) {
      mnemonic = "DEL";
    }
    std::fprintf(out, "%s,%s,%s,%s,%s,%s,%s\r\n",
                 Quoted(FormatView(View::kDecimal, std::to_string(code))).c_str(),
                 Quoted(FormatView(View::kHex, Hex2(static_cast<unsigned>(code)))).c_str(),
                 Quoted(FormatView(View::kBinary, bits)).c_str(),
                 Quoted(FormatView(View::kEbcdic, e ? Hex2(*e) : "--")).c_str(),
                 Quoted(FormatView(View::kCharacter, chr)).c_str(),
                 Quoted(FormatView(View::kMnemonic, mnemonic)).c_str(),
                 Quoted(ControlKeyView(code)).c_str());
  }
  if (out != stdout && std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
