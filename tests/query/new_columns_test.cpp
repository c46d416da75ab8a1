// The columns after the first ones, over all 256 codes against Python: the
// control picture is the character Unicode names SYMBOL FOR the control, the
// C escape decodes back to the code's byte, the UTF-16 bytes are the code
// point's; and the definition is the file's, whole in JSON, its group and
// first sentence in the text block.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "query/query.h"
#include "tests/support/program_harness.h"
#include "tests/support/python.h"

namespace codavert {
namespace {

TEST(NewColumnsTest, PictureEscapeAndUtf16AgreeWithPythonForEveryCode) {
  QueryRequest q;
  q.table = true;
  q.format = Format::kJson;
  const nlohmann::json j = nlohmann::json::parse(RunQuery(q, testing::ShippedDataDir()).output);
  ASSERT_EQ(j.size(), 256u);
  std::string input;
  for (const auto& rec : j) {
    // One line per code: the code, then the three columns as JSON strings.
    input += nlohmann::json::array({rec["code"], rec["code_point"], rec["control_picture"],
                                    rec["c_escape"], rec["utf16be"]})
                 .dump() +
             "\n";
  }
  const std::string script =
      "import ast, codecs, json, sys, unicodedata\n"
      "bad = []\n"
      "for line in open(sys.argv[1], encoding='utf-8'):\n"
      "    code, cp, picture, escape, utf16 = json.loads(line)\n"
      "    if code <= 32 or code == 127:\n"
      "        want = chr(0x2400 + (0x21 if code == 127 else code))\n"
      "        if picture != want or not unicodedata.name(picture).startswith('SYMBOL FOR'):\n"
      "            bad.append(('picture', code, picture))\n"
      "    elif picture != '':\n"
      "        bad.append(('picture', code, picture))\n"
      "    if codecs.escape_decode(escape.encode('ascii'))[0] != bytes([code]):\n"
      "        bad.append(('escape', code, escape))\n"
      // A C string holds it between its quotes (Python's literals agree with
      // C's on every escape the column writes).
      "    try:\n"
      "        if ast.literal_eval('\"' + escape + '\"') != chr(code):\n"
      "            bad.append(('in a string', code, escape))\n"
      "    except SyntaxError:\n"
      "        bad.append(('in a string', code, escape))\n"
      "    ch = chr(int(cp[2:], 16))\n"
      "    if utf16 != ch.encode('utf-16-be').hex(' ').upper():\n"
      "        bad.append(('utf16', code, utf16))\n"
      "print(bad)\n";
  EXPECT_EQ(testing::RunPython(script, input), "[]\n");
}

TEST(NewColumnsTest, DefinitionIsTheFilesWholeInJsonAndShortInTheBlock) {
  QueryRequest q;
  q.values = {"LF"};
  q.format = Format::kJson;
  const nlohmann::json j = nlohmann::json::parse(RunQuery(q, testing::ShippedDataDir()).output);
  const std::string whole = j[0]["definition"];
  EXPECT_EQ(whole.rfind("Line Feed. Group: format effector. Moves the print or cursor position "
                        "down to the next line, in the",
                        0),
            0u)
      << whole;
  EXPECT_EQ(whole.find('\n'), std::string::npos);
  EXPECT_EQ(whole.find("* * *"), std::string::npos);
  q.format = Format::kText;
  const std::string block = RunQuery(q, testing::ShippedDataDir()).output;
  EXPECT_NE(block.find("\nDefinition   format effector: Moves the print or cursor position down "
                       "to the next line"),
            std::string::npos)
      << block;
  // Codes without a mnemonic have none, and so does every code when the
  // definitions file is missing.
  q.values = {"A"};
  q.format = Format::kJson;
  EXPECT_EQ(nlohmann::json::parse(RunQuery(q, testing::ShippedDataDir()).output)[0]["definition"],
            "");
  testing::TempDir dir;
  dir.Write("ascii.val", testing::ReadFile(testing::ShippedDataDir() + "/ascii.val"));
  q.values = {"LF"};
  const QueryResult r = RunQuery(q, (dir.path() / "none").string());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(nlohmann::json::parse(r.output)[0]["definition"], "");
}

}  // namespace
}  // namespace codavert
