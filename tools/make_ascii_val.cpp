// Writes the value file ascii.val: one record of seven quoted fields for each
// code 0..255. The EBCDIC view comes from glibc's iconv (IBM437 to IBM037);
// codes without an EBCDIC counterpart or without a mnemonic get texts of the
// column's width that no search can build.
//
// usage: make_ascii_val [OUTPUT]   (standard output without OUTPUT)
#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "codes/control_names.h"

namespace {

// The EBCDIC (code page 037) code of a CP437 code, when it has one.
std::optional<unsigned char> Ebcdic(iconv_t cd, unsigned char code) {
  char in[1] = {static_cast<char>(code)};
  char out[8];
  char* inp = in;
  char* outp = out;
  std::size_t inleft = 1, outleft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inp, &inleft, &outp, &outleft) == static_cast<std::size_t>(-1))
    return std::nullopt;
  if (sizeof out - outleft != 1) return std::nullopt;
  return static_cast<unsigned char>(out[0]);
}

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
  iconv_t cd = iconv_open("IBM037", "IBM437");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::perror("iconv_open IBM437 to IBM037");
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
    auto e = Ebcdic(cd, static_cast<unsigned char>(code));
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
  iconv_close(cd);
  if (out != stdout && std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
