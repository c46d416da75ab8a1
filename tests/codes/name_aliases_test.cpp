// The control names: the generated aliases are what the generator writes
// from the packaged NameAliases.txt, and every control code's name, and every
// C1 control's, looked up by Python's unicodedata, gives the control
// character back.
#include "codes/name_aliases.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "codes/unicode.h"
#include "tests/support/program_harness.h"
#include "tests/support/python.h"

namespace codavert {
namespace {

TEST(NameAliasesTest, GeneratedTableIsWhatTheGeneratorWrites) {
  ASSERT_TRUE(std::filesystem::exists(CODAVERT_NAME_ALIASES))
      << CODAVERT_NAME_ALIASES << " is missing: install unicode-data (make deps)";
  testing::TempDir dir;
  const std::string out = (dir.path() / "name_aliases.cpp").string();
  const std::string cmd =
      std::string(MAKE_NAME_ALIASES) + " " + CODAVERT_NAME_ALIASES + " " + out + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  EXPECT_EQ(testing::ReadFile(out),
            testing::ReadFile(std::string(CODAVERT_SOURCE_DIR) + "/codes/name_aliases.cpp"))
      << "regenerate with: make name-aliases";
}

TEST(NameAliasesTest, EveryControlNameLooksUpToItsControlInPython) {
  std::string names;
  int controls = 0;
  for (int code = 0; code < 256; ++code) {
    const std::string_view name = ControlName(static_cast<std::uint8_t>(code));
    EXPECT_EQ(name.empty(), code >= 32 && code != 127) << code;
    if (name.empty()) continue;
    names += std::to_string(code) + ";" + std::string(name) + "\n";
    ++controls;
  }
  EXPECT_EQ(controls, 33);
  // The C1 controls, which some pages give codes to, by code point.
  for (char32_t cp = 0x80; cp < 0xA0; ++cp) {
    const std::string_view name = ControlCharacterName(cp);
    EXPECT_FALSE(name.empty()) << CodePointText(cp);
    names += std::to_string(static_cast<unsigned>(cp)) + ";" + std::string(name) + "\n";
  }
  const std::string out = testing::RunPython(
      "import sys, unicodedata\n"
      "bad = 0\n"
      "for line in open(sys.argv[1]):\n"
      "    code, name = line.rstrip('\\n').split(';')\n"
      "    try:\n"
      "        back = unicodedata.lookup(name)\n"
      "    except KeyError:\n"
      "        back = None\n"
      "    if back != chr(int(code)):\n"
      "        print(code, name, repr(back))\n"
      "        bad += 1\n"
      "print('bad', bad)\n",
      names);
  EXPECT_EQ(out, "bad 0\n");
}

}  // namespace
}  // namespace codavert
