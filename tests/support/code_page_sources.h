// Every page's characters from a source independent of the program:
// Python's codecs where Python has the page, the iconv program for the
// rest, as tests/tools/code_page_tables.py prints them. PYTHON3 and
// CODAVERT_SOURCE_DIR are the tests' build's.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "console/model/code_pages.h"
#include "tests/support/program_harness.h"

namespace codavert::testing {

// Python's codec name of each page (the script falls back to the iconv
// program where Python has none).
inline const std::map<std::string_view, std::string_view> kPythonCodecs = {
    {"437", "cp437"}, {"850", "cp850"},   {"852", "cp852"},      {"855", "cp855"},
    {"857", "cp857"}, {"858", "cp858"},   {"860", "cp860"},      {"861", "cp861"},
    {"862", "cp862"}, {"863", "cp863"},   {"865", "cp865"},      {"866", "cp866"},
    {"869", "cp869"}, {"1252", "cp1252"}, {"8859-1", "latin_1"}, {"8859-15", "iso8859_15"},
    {"037", "cp037"}, {"273", "cp273"},   {"500", "cp500"},      {"1140", "cp1140"},
};

// The script's lines for every PC and EBCDIC page on offer: the iconv
// name, the source ("python" or "iconv"), then the code point of each byte
// in hex or "-", separated by tabs.
inline std::string CodePageTablesOutput() {
  std::string command = std::string("'") + PYTHON3 + "' '" + CODAVERT_SOURCE_DIR +
                        "/tests/tools/code_page_tables.py'";
  for (const std::span<const PageName> pages :
       {std::span<const PageName>(kPcPages), std::span<const PageName>(kEbcdicPages)}) {
    for (const PageName& p : pages) {
      const auto codec = kPythonCodecs.find(p.number);
      command += " " + std::string(codec != kPythonCodecs.end() ? codec->second : "none") + "=" +
                 std::string(p.iconv);
    }
  }
  return CommandOutput(command);
}

}  // namespace codavert::testing
