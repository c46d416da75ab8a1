// Bytes and texts read as they come: --bytes of a file of all 256 bytes,
// -x in its forms, EBCDIC bytes against Python's cp037 codec, standard input
// cut anywhere, a reader in Latin-1, and an output that fails stopping the
// query at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/base/file_streams.h"
#include "query/query.h"
#include "tests/support/program_harness.h"
#include "tests/support/python.h"

namespace codavert {
namespace {

using testing::TsvCodes;

using testing::ShippedDataDir;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(QueryStreamsTest, BytesOfAFileOfAll256GiveTheirRecordsInOrder) {
  testing::TempDir dir;
  dir.Write("all", AllBytes());
  QueryRequest q;
  q.byte_files = {(dir.path() / "all").string()};
  q.format = Format::kTsv;
  QueryResult r = RunQuery(q, ShippedDataDir());
  EXPECT_EQ(r.status, 0);
  std::vector<int> want;
  for (int b = 0; b < 256; ++b) want.push_back(b);
  EXPECT_EQ(TsvCodes(r.output), want);
  // The same from standard input, given in pieces of 7 bytes, and in JSON.
  StringInput in(AllBytes(), 7);
  q.byte_files = {"-"};
  q.standard_input = &in;
  q.format = Format::kJson;
  r = RunQuery(q, ShippedDataDir());
  EXPECT_EQ(r.status, 0);
  // "[", a line per record and "]".
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 256 + 2);
  // A file that is not there is named.
  q.byte_files = {(dir.path() / "none").string()};
  r = RunQuery(q, ShippedDataDir());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.complaints, std::vector<std::string>{(dir.path() / "none").string() +
                                                   ": No such file or directory"});
}

TEST(QueryStreamsTest, HexBytesInEachForm) {
  // White space of any kind between the pairs, as xxd -p writes its lines.
  for (const char* hex : {"4869c8", "48 69 C8", "48:69:c8", "48,69-C8", "4869\nc8\n",
                          "48\t69\r\nc8", "\n 48 \v69\fC8 "}) {
    QueryRequest q;
    q.hex_bytes = {hex};
    q.format = Format::kTsv;
    const QueryResult r = RunQuery(q, ShippedDataDir());
    EXPECT_EQ(r.status, 0) << hex;
    EXPECT_EQ(TsvCodes(r.output), (std::vector<int>{72, 105, 200})) << hex;
  }
  for (const char* bad : {"486", "4 8", "zz", "", "48 6"}) {
    QueryRequest q;
    q.hex_bytes = {bad};
    const QueryResult r = RunQuery(q, ShippedDataDir());
    EXPECT_EQ(r.status, 1) << bad;
    ASSERT_EQ(r.complaints.size(), 1u) << bad;
    EXPECT_EQ(r.complaints[0],
              "'" + std::string(bad) + "' is not bytes in hex (4869c8, '48 69 C8', 48:69:c8)");
    // The command line refuses it before the query runs.
    EXPECT_EQ(QueryRequestError(q), r.complaints[0]);
  }
}

TEST(QueryStreamsTest, EbcdicBytesAreTheCodesPythonsCp037Gives) {
  // For each EBCDIC byte, the code page 437 code of the character cp037
  // gives it, or -1 when code page 437 lacks the character.
  std::istringstream python(
      testing::RunPython("for b in range(256):\n"
                         "    try:\n"
                         "        print(bytes([b]).decode('cp037').encode('cp437')[0])\n"
                         "    except UnicodeEncodeError:\n"
                         "        print(-1)\n"));
  std::vector<int> want;
  for (int v; python >> v;) want.push_back(v);
  ASSERT_EQ(want.size(), 256u);

  testing::TempDir dir;
  dir.Write("all", AllBytes());
  QueryRequest q;
  q.byte_files = {(dir.path() / "all").string()};
  q.bytes_ebcdic = true;
  q.format = Format::kTsv;
  const QueryResult r = RunQuery(q, ShippedDataDir());
  std::vector<int> expected;
  int lacking = 0;
  for (int v : want) {
    if (v >= 0) expected.push_back(v);
    lacking += v < 0 ? 1 : 0;
  }
  EXPECT_EQ(TsvCodes(r.output), expected);
  EXPECT_EQ(r.status, lacking > 0 ? 1 : 0);
  // The first ten are reported one by one, the rest counted.
  if (lacking > 10) {
    ASSERT_EQ(r.complaints.size(), 11u);
    EXPECT_EQ(r.complaints.back(), std::to_string(lacking - 10) + " more in " +
                                       (dir.path() / "all").string() + " named no code");
  }
  ASSERT_FALSE(r.complaints.empty());
  EXPECT_NE(r.complaints[0].find("no code has EBCDIC "), std::string::npos);
}

TEST(QueryStreamsTest, TextFromStandardInputCutAnywhereKeepsItsCharacters) {
  const std::string text = "Aé☺\nz";
  for (std::size_t piece : {1, 2, 3, 64}) {
    StringInput in(text, piece);
    QueryRequest q;
    q.texts = {"-"};
    q.standard_input = &in;
    q.format = Format::kTsv;
    const QueryResult r = RunQuery(q, ShippedDataDir());
    EXPECT_EQ(r.status, 0) << piece;
    EXPECT_EQ(TsvCodes(r.output), (std::vector<int>{65, 130, 1, 10, 122})) << piece;
  }
  // A character cut off by the end is reported.
  StringInput in("A\xe2\x98", 1);
  QueryRequest q;
  q.texts = {"-"};
  q.standard_input = &in;
  const QueryResult r = RunQuery(q, ShippedDataDir());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.complaints.size(), 2u);
}

TEST(QueryStreamsTest, ALatin1ReaderGetsLatin1TextAndEscapesAndUtf8TsvAndJson) {
  // é is E9 in Latin-1; ☺ is not in it.
  StringInput in("\xe9", 1);
  QueryRequest q;
  q.texts = {"-"};
  q.standard_input = &in;
  q.codeset = "ISO-8859-1";
  q.values = {"U+263A"};
  QueryResult r = RunQuery(q, ShippedDataDir());
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> lines = Lines(r.output);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "  1 01  01  \\u263A SOH  ^A     U+263A  WHITE SMILING FACE");
  EXPECT_EQ(lines[2], "130 82  51  \xe9        Alt130 U+00E9  LATIN SMALL LETTER E WITH ACUTE");
  StringInput again("\xe9", 1);
  q.standard_input = &again;
  q.format = Format::kTsv;
  r = RunQuery(q, ShippedDataDir());
  EXPECT_NE(r.output.find("\t☺\t"), std::string::npos);
  EXPECT_NE(r.output.find("\té\t"), std::string::npos);
}

// An output that takes so many bytes, then fails.
class FailingOutput final : public QueryOutput {
 public:
  explicit FailingOutput(std::size_t room) : room_(room) {}
  bool Write(std::string_view bytes) override {
    ++writes;
    if (bytes.size() > room_) return false;
    room_ -= bytes.size();
    return true;
  }
  bool Flush() override { return true; }
  void Complain(std::string_view line) override { complaints.emplace_back(line); }
  int writes = 0;
  std::vector<std::string> complaints;

 private:
  std::size_t room_;
};

TEST(QueryStreamsTest, AFailedWriteEndsTheQueryAtOnce) {
  // A megabyte of input, and an output that fails after a few records.
  StringInput in(std::string(1 << 20, 'A'));
  QueryRequest q;
  q.byte_files = {"-"};
  q.standard_input = &in;
  FailingOutput out(500);
  EXPECT_EQ(RunQuery(q, ShippedDataDir(), out), 1);
  EXPECT_LT(out.writes, 20);
  EXPECT_TRUE(out.complaints.empty());
}

}  // namespace
}  // namespace codavert
