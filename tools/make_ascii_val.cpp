// Writes the value file ascii.val: one record of seven quoted fields for each
// code 0..255. The EBCDIC view comes from glibc's iconv (IBM437 to IBM037),
// converted as the program converts any other pair of pages; codes without an EBCDIC counterpart or
// without a mnemonic get texts of the column's width that no search can build.
//
// usage: make_ascii_val [OUTPUT]   (standard output without OUTPUT)
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "codes/control_names.h"
#include "console/model/code_pages.h"

namespace {

std::string Hex2(unsigned v) {
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", v);
  return buf;
}

// The control-key view: Ctrl combinations for the control codes, the key
// itself for the printable ASCII codes, Alt and the keypad digits above 127.
std::string ControlKey(int code) {
  if (code < 32) return std::string("  ^") + static_cast<char>('@' + code) + "  ";
  if (code == 32) return "Space ";
  if (code == 127) return "  ^?  ";
  // A quote cannot stand inside a quoted field: name its key instead.
  if (code == '"') return "Sh+'  ";
  if (code < 127) return std::string("  ") + static_cast<char>(code) + "   ";
  return "Alt" + std::to_string(code);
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
  for (int code = 0; code < 256; ++code) {
    char dec[8];
    std::snprintf(dec, sizeof dec, "%5d  ", code);
    std::string bin = " ";
    for (int bit = 7; bit >= 0; --bit) bin += ((code >> bit) & 1) ? '1' : '0';
    bin += ' ';
    const auto& e = ebcdic_codes[static_cast<std::size_t>(code)];
    std::string ebcdic = e ? "   " + Hex2(*e) + "   " : "   --   ";
    // The character field is not read back; it is there for people reading
    // the file, blank where the character would upset the field rules.
    std::string chr = "     ";
    if ((code > 32 && code < 127 && code != '"') || code >= 128) {
      chr = std::string("  ") + static_cast<char>(code) + "  ";
    }
    std::string mnem = "      ";
    if (code < 32) {
      mnem = "  " + std::string(codavert::kControlNames[static_cast<std::size_t>(code)]);
      mnem.resize(6, ' ');
    } else if (code == 32) {
      mnem = "  SP  ";
    } else if (code == 127) {
      mnem = "  DEL ";
    }
    std::fprintf(out, "%s,%s,%s,%s,%s,%s,%s\r\n", Quoted(dec).c_str(),
                 Quoted("   " + Hex2(code) + "  ").c_str(), Quoted(bin).c_str(),
                 Quoted(ebcdic).c_str(), Quoted(chr).c_str(), Quoted(mnem).c_str(),
                 Quoted(ControlKey(code)).c_str());
  }
  if (out != stdout && std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
